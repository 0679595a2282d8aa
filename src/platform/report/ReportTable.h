#pragma once
#include "PreparedReport.h"
#include <QStringList>
#include <vector>

// The data of a prepared report as a table, for the CSV export: the header is the
// first printed column header band, each row one printed master data band; the cells are the
// band's text objects from left to right. A report without a printed data band (a voucher, a
// card) is its pages' texts instead, row by row as they stand on the page; rows without any
// text are left out.
struct ReportTable {
    struct Cell {
        QString text;
        QVariant value;  // typed value when the object printed a single field or total
    };
    std::vector<Cell> header;
    std::vector<std::vector<Cell>> rows;

    bool Empty() const { return header.empty() && rows.empty(); }

    static ReportTable From(const PreparedReport& report);
};
