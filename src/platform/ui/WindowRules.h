#pragma once
#include <QObject>
#include <QString>

class QApplication;
class QWidget;

// Rules that every window of the program follows, whatever form it belongs to, for as long as
// the object lives (the program: all its life; a test: its scope):
// - Enter, of either key, on a push button that has the keyboard focus presses it, as Space does.
//   Buttons keep "auto default" off, so no button becomes a dialog's default: Enter in an edit
//   still does what its form makes of it, and elsewhere presses nothing.
// - A window is no larger than the free room of the screen it opens on, its frame included, and
//   lies within that room.
// - Password boxes show "*" for each character typed.
class WindowRules : public QObject {
public:
    explicit WindowRules(QApplication& app);
    ~WindowRules() override;

    static void FitToScreen(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString baseStyle_;
};
