#pragma once
#include "PageSetup.h"
#include "ReportBand.h"
#include <vector>

// A variable the template declares: offered by the designer, printed with its value unless the
// report's get-value handler answers it.
struct TemplateVariable {
    QString name;
    QString value;
    bool operator==(const TemplateVariable&) const = default;
};

// The whole description of a report: page, bands with their objects, declared variables.
// Bands are kept in print order: title, page header, column header, group headers (outermost
// first), master data, group footers (innermost first), summary, page footer.
struct ReportTemplate {
    PageSetup page;
    std::vector<TemplateVariable> variables;
    std::vector<ReportBand> bands;

    // Puts the bands into print order; bands of one kind keep their relative order.
    void SortBands();
    // Inserts a band where its kind belongs and returns its index. A group header or footer is
    // added as the innermost one (next to the master data).
    int AddBand(const ReportBand& band);
    int Count(BandKind kind) const;
    // The first band of the kind, or nullptr.
    const ReportBand* Find(BandKind kind) const;
    bool operator==(const ReportTemplate&) const = default;
};
