/*
 * A scoped wait cursor. It pushes onto Qt's override cursor stack only when the wait cursor is not
 * already on top, and it pops only what it pushed itself.
 */
#include "HourGlass.h"
#include <QApplication>
#include <QCursor>

HourGlass::HourGlass()
{
    const QCursor* current = QApplication::overrideCursor();
    if (!current || current->shape() != Qt::WaitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pushed_ = true;
    }
}

HourGlass::~HourGlass() { Restore(); }

void HourGlass::Restore()
{
    // pushed_ is cleared so that the destructor, after an explicit Restore, does not pop another
    // cursor.
    if (pushed_) {
        QApplication::restoreOverrideCursor();
        pushed_ = false;
    }
}
