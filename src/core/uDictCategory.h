#pragma once
#include <QString>

// The fixed categories of the data dictionary.
enum TDictCategory {
    dcAssetSource = 1,
    dcUsageStatus = 2,
    dcUnitOfMeasure = 3,
    dcDisposalMethod = 4,
    dcDepreciationMethod = 5,
};

// The look-up list of a category: the ID and caption of each of its entries.
inline QString DictLookupSQL(int category)
{
    return QStringLiteral("select B.ID,b.Caption from Category a inner join dictory b  ON a.ID=b.CategoryID where a.ID=") +
           QString::number(category);
}
