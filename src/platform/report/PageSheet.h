#pragma once
#include "PreparedReport.h"
#include <vector>

// A prepared page as a grid of cells, for the Excel export. The page's text items go into rows by
// their top edge and into columns by their left edge: the distinct edges of the page, top to
// bottom and left to right, make the rows and the columns (edges less than half a millimetre
// apart count as one), so items on one line share a row and items below one another share a
// column. Two items that fall into one cell are joined by a line break.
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
