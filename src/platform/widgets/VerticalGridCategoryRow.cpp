/*
 * Makes the row that has no value of its own: a heading, with everything else taken from
 * VerticalGridRow.
 */
#include "VerticalGridCategoryRow.h"

VerticalGridCategoryRow::VerticalGridCategoryRow(const QString& name, const QString& caption, QObject* owner)
    : VerticalGridRow(name, caption, owner)
{
}
