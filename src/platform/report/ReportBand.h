#pragma once
#include "ReportObject.h"
#include <vector>

// A horizontal strip of the report, printed as a whole. Its width is the page's printable width
// (or a label's width on a label sheet).
struct ReportBand {
    BandKind kind = BandKind::MasterData;
    double height = 8;          // mm
    QString condition;          // group header: the expression whose change starts a new group
    bool newPage = false;       // group header: each group after the first starts a new page
    bool stretch = false;       // grows with its word-wrapped texts
    std::vector<ReportObject> objects;
    bool operator==(const ReportBand&) const = default;
};
