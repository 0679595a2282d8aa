#pragma once

class Query;
class QWidget;

// Opens a query of SQL that users stored. One that finishes within about a second opens as any
// other (the caller shows the hour-glass); one still running then gets the wait window, whose 取消
// stops it. While SQLite steps the query only the wait window is served: no grid paints and no
// handler runs on the connection that steps. Returns false when the clerk cancelled: the query is
// closed. Other failures throw as Query::Open.
bool OpenStoppable(Query& query, QWidget* parent);
