#pragma once

class QApplication;

namespace ChineseLocale {
// Chinese for Qt's own texts and dialogs (buttons, file, print, colour and font dialogs) and the
// Chinese locale as the default, so that the dates and sizes those dialogs show are Chinese too.
void Install(QApplication& app);
}
