#pragma once
#include "TextExpression.h"
#include <QVariant>

class Query;

// Totals over a run of rows [first, last) of a data set. Null values are skipped; SUM of no
// values is 0, AVG/MIN/MAX of no values are Null. COUNT without a field counts rows.
namespace Aggregate {
QVariant Compute(AggregateKind kind, const Query& data, int column, int first, int last);
}
