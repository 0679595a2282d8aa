#pragma once
#include "PreparedReport.h"
#include <vector>

// A prepared page as a grid of cells, for the Excel export. The page's text items go into rows by
// their top edge (tops less than half a millimetre apart share a row) and, within a row, into
// columns in their left-to-right order. The columns are the left edges that items of at least two
// rows start at (the columns of a table); an item goes into the column of the nearest such edge at
// or left of it, or, when an item further left in its row already holds that cell, into the next
// free column, so that every item keeps a cell of its own.
struct PageSheet {
    struct Cell {
        QString text;
        QVariant value;  // typed value when the item printed a single field or total
        ObjectFrame frame;
    };
    std::vector<double> columnWidths;     // mm
    std::vector<std::vector<Cell>> rows;  // each row as wide as columnWidths

    static PageSheet From(const PreparedPage& page);
};
