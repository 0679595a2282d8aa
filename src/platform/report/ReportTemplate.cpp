#include "ReportTemplate.h"
#include <algorithm>

void ReportTemplate::SortBands()
{
    std::stable_sort(bands.begin(), bands.end(),
                     [](const ReportBand& a, const ReportBand& b) { return BandRank(a.kind) < BandRank(b.kind); });
}

int ReportTemplate::AddBand(const ReportBand& band)
{
    // A new group is the innermost one: its header goes after the other headers, its footer before
    // the other footers, so that headers and footers keep pairing from the master data outwards.
    const bool beforeSameKind = band.kind == BandKind::GroupFooter;
    auto it = std::find_if(bands.begin(), bands.end(), [&](const ReportBand& b) {
        return beforeSameKind ? BandRank(b.kind) >= BandRank(band.kind) : BandRank(b.kind) > BandRank(band.kind);
    });
    const auto index = it - bands.begin();
    bands.insert(it, band);
    return int(index);
}

int ReportTemplate::Count(BandKind kind) const
{
    return int(std::count_if(bands.begin(), bands.end(), [&](const ReportBand& b) { return b.kind == kind; }));
}

const ReportBand* ReportTemplate::Find(BandKind kind) const
{
    for (const ReportBand& b : bands)
        if (b.kind == kind) return &b;
    return nullptr;
}
