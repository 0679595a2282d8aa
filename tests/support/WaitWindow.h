#pragma once
#include <QString>

// Presses 取消 on the wait window (TAviForm) as soon as the code under test lets events through,
// and notes the window's title there. Queued once: it acts on the next pass of events only.
void CancelWaitWindowOnceShown(QString& title);

// Presses 取消 on the wait window shown now, if any; returns its title (empty without one).
QString CancelShownWaitWindow();
