#pragma once
#include <QtGlobal>
#include <functional>

class Query;
class QWidget;

// Opens a query of SQL that users stored. One that finishes within about a second opens as any
// other (the caller shows the hour-glass); one still running then gets the wait window, whose 取消
// stops it. While SQLite steps the query only the wait window is served: no other window paints
// or takes input, and what runs all the same (a focus change, a queued call of Qt's) opens no box
// and cannot use the connection (StepWatch, CurrentPrompts). Returns false when the clerk
// cancelled: the query is closed. Other failures throw as Query::Open.
bool OpenStoppable(Query& query, QWidget* parent);

// The clock the wait window goes by, in milliseconds from any fixed start: a test may put its own
// in place; an empty function puts the steady clock back.
void SetQueryWaitClock(std::function<qint64()> clock);
