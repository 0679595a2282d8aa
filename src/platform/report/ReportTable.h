#pragma once
#include "PreparedReport.h"
#include <QStringList>
#include <vector>

// The data of a prepared report as a table, for the CSV export: the header is the
// first printed column header band, each row one printed master data band; the cells are the
// band's text objects from left to right.
struct ReportTable {
    struct Cell {
        QString text;
        QVariant value;  // typed value when the object printed a single field or total
    };
    std::vector<Cell> header;
    std::vector<std::vector<Cell>> rows;

    static ReportTable From(const PreparedReport& report);
};
