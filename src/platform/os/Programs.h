#pragma once
#include <QString>

namespace Programs {
// Starts the desktop's counterpart of a tool program named the way the forms name it
// ("calc.exe", "notepad.exe", "cale.exe"): the first one installed of a list of calculators, text
// editors or calendars. Returns false when none could be started; callers stay silent about it.
bool StartTool(const QString& windowsName);
// Opens a web address in the desktop's browser; false when that failed.
bool OpenWebAddress(const QString& address);
}
