#include "ReadOnlyLook.h"
#include <QLineEdit>
#include <QStyle>

namespace ReadOnlyLook {

void Apply(QLineEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    // Editable fields get the style's standard Base color back, not a color set before.
    palette.setColor(QPalette::Base, readOnly ? palette.color(QPalette::Button) : edit->style()->standardPalette().color(QPalette::Base));
    edit->setPalette(palette);
    // ClickFocus keeps the field out of the Tab order but still lets a click focus it.
    edit->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

}  // namespace ReadOnlyLook
