/*
 * Sets up fonts and icons: "宋体" is substituted by those candidate CJK families that are installed,
 * in the listed order, and the form font becomes the application's default.
 */
#include "Fonts.h"
#include <QApplication>
#include <QFontDatabase>
#include <QIcon>

namespace Fonts {

void Install()
{
    const QStringList candidates = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                    QStringLiteral("Noto Sans SC"), QStringLiteral("AR PL UMing CN")};
    const QStringList families = QFontDatabase::families();
    QStringList present;
    for (const QString& c : candidates)
        if (families.contains(c)) present << c;
    // With no candidate installed, no substitution is made.
    if (!present.isEmpty()) QFont::insertSubstitutions(QStringLiteral("宋体"), present);
    // The icon theme is set only when there is none or it is "hicolor".
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor") QIcon::setThemeName(QStringLiteral("breeze"));
    QApplication::setFont(FormFont());
}

QFont FormFont() { return QFont(QStringLiteral("宋体"), 9); }

}  // namespace Fonts
