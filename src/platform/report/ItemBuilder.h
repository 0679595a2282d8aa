#pragma once
#include "CompiledBand.h"
#include <QPointF>
#include <vector>

class Evaluator;

// Turns one printing of a band into items of a prepared page.
class ItemBuilder {
public:
    // The texts of one printing of a band and the height it takes.
    struct Filled {
        std::vector<QString> texts;
        std::vector<QVariant> values;  // typed values of single-reference texts
        double height = 0;
        double grow = 0;  // how much a stretching band grew beyond its design height
    };
    struct Placement {
        QPointF origin;  // mm on the page
        int bandIndex = -1;
        int row = -1;
    };

    static Filled Fill(const CompiledBand& band, Evaluator& evaluator);
    // Appends the band's items to the page; the indices of items that print the page count are
    // added to totalPagesItems.
    static void Place(const CompiledBand& band, const Filled& filled, const Placement& where, PreparedPage& page,
                      std::vector<int>* totalPagesItems);

private:
    static double StretchedHeight(const CompiledBand& band, const Filled& filled);
    static PreparedItem MakeItem(const CompiledObject& object, const Filled& filled, size_t index, const QRectF& rect);
};
