#pragma once
#include <QFont>

namespace Fonts {
// Maps the forms' font "宋体" to the installed CJK font and sets the theme for icons; call once
// after the application object exists.
void Install();
// "宋体" 9 pt, the font of most forms.
QFont FormFont();
}
