#pragma once
#include "PreparedReport.h"
#include "ReportBand.h"
#include "TextExpression.h"
#include "ValueFormat.h"
#include <memory>
#include <vector>

class Query;

// A report object made ready for printing: its text parsed and bound to the data set, its format
// and its drawing style built once.
struct CompiledObject {
    const ReportObject* source = nullptr;
    TextExpression text;
    ValueFormat format;
    std::shared_ptr<const ItemStyle> style;
    bool usesTotalPages = false;
};

// A band made ready for printing.
struct CompiledBand {
    const ReportBand* source = nullptr;
    std::vector<CompiledObject> objects;
    TextExpression condition;  // group headers

    CompiledBand(const ReportBand& band, const Query* dataSet);
    BandKind Kind() const { return source->kind; }
};
