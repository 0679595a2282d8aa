#include "WindowRules.h"
#include <QApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    explicit StarPasswordStyle(const QString& base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

bool IsEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The frame the window manager draws round a window; before a window has been decorated, room
// for a title bar is kept.
QMargins FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    return known.isNull() ? QMargins(4, 32, 4, 4) : known;
}

bool IsFittedWindow(const QWidget& widget)
{
    return widget.isWindow() && (widget.windowType() == Qt::Window || widget.windowType() == Qt::Dialog) &&
           !widget.isMaximized() && !widget.isFullScreen();
}

}  // namespace

WindowRules::WindowRules(QApplication& app) : baseStyle_(QApplication::style()->name())
{
    QApplication::setStyle(new StarPasswordStyle(baseStyle_));
    app.installEventFilter(this);
}

WindowRules::~WindowRules()
{
    qApp->removeEventFilter(this);
    QApplication::setStyle(baseStyle_);
}

void WindowRules::FitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QSize most = room.size().shrunkBy(frame);
    // The screen wins over a minimum larger than it: a window whose close button and scroll bars
    // lie beyond the screen's edge cannot be used.
    if (const QSize least = window.minimumSize(); least.width() > most.width() || least.height() > most.height())
        window.setMinimumSize(least.boundedTo(most));
    const QSize size = window.size().boundedTo(most).expandedTo(window.minimumSize());
    if (size != window.size()) window.resize(size);
    // A window placed by the program is kept on the screen; the others are placed by the window
    // manager, and a dialog centres itself after this.
    if (!window.testAttribute(Qt::WA_Moved)) return;
    const QSize outer = size.grownBy(frame);
    const int x = std::max(room.left(), std::min(window.x(), room.right() + 1 - outer.width()));
    const int y = std::max(room.top(), std::min(window.y(), room.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != window.pos()) window.move(x, y);  // pos() is the frame's top-left corner
}

bool WindowRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* button = qobject_cast<QPushButton*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (button && button->hasFocus() && IsEnter(*key)) {
            if (!key->isAutoRepeat() && button->isEnabled()) button->click();
            return true;
        }
    } else if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        // Before the window is mapped, and before a dialog centres itself.
        auto* widget = static_cast<QWidget*>(watched);
        if (IsFittedWindow(*widget)) FitToScreen(*widget);
    }
    return QObject::eventFilter(watched, event);
}
