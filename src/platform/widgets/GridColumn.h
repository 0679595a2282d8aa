#pragma once
#include "platform/ui/NumberFormat.h"
#include <QString>

// How a grid column summarises the rows that pass the filter, shown in the footer under it.
enum class SummaryKind { None, Count, Sum, Min, Max, Average };

// One column of a data grid, bound by name to a field of the grid's query.
struct GridColumn {
    QString name;         // the column's own name ("tvMainzcName")
    QString fieldName;    // the field it shows
    QString caption;      // empty: the field's display label
    bool visible = true;
    bool inChooser = true;   // offered by the column chooser
    bool filterable = true;  // has a value-filter drop-down in its header
    int width = 100;
    int maxLength = 0;       // the most characters its editor takes; 0: no limit
    int minWidth = 0;        // the least width when the columns share the grid's width
    QString displayFormat;   // Delphi number format, or Delphi date format for date columns
    NumberFormat numberFormat;
    SummaryKind summary = SummaryKind::None;
    NumberFormat summaryFormat;
    // Money columns: how a typed number is rounded before it is stored; null for other columns.
    double (*storedValue)(double) = nullptr;
    bool exportAsNumber = false;  // a text column of numbers that an export writes as numbers
    bool noDateEmpty = false;     // the stored "no date", 1900-01-01, shows and exports as empty
    int field = -1;  // index of the field in the open query; -1 when the query has no such field
};
