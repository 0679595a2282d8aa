#pragma once
#include "VerticalGridRow.h"

// A row without a value: a heading drawn across the whole band over the rows nested under it.
// A click on it collapses or expands them.
class VerticalGridCategoryRow : public VerticalGridRow {
    Q_OBJECT
public:
    VerticalGridCategoryRow(const QString& name, const QString& caption, QObject* owner);
    bool IsCategory() const override { return true; }
};
