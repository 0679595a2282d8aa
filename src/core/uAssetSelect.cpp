/*
 * Builds the asset query head: every Asset row left-joined to its category, department, employee
 * and four dictory look-ups, so that a missing reference gives a Null name rather than dropping
 * the row.
 */
#include "uAssetSelect.h"

const QString AssetJoinSelect = QStringLiteral(
    "SELECT a.*, b.Caption AS zcTypeName, c.Caption AS DepName, d.Caption AS OleTypeName, E.EmpName, "
    "f.Caption AS SourceName, g.Caption AS UserInfoName, h.caption AS UnitName FROM ((((((Asset AS a "
    "LEFT JOIN AssetType AS b ON a.zcTypeID = b.ID) LEFT JOIN dep AS c ON a.zcUseDepID = c.ID) "
    "LEFT JOIN dictory AS d ON a.zcOldTypeID = d.ID) LEFT JOIN Employee AS e ON a.zcUsePersonID = e.ID) "
    "LEFT JOIN dictory AS f ON a.zcSourceID = f.ID) LEFT JOIN dictory AS g ON a.zcUseInfoID = g.ID) "
    "LEFT JOIN dictory AS h ON a.zcJLUnitID = h.ID");
