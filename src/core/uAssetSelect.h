#pragma once
#include <QString>

// The one SELECT of an asset with its look-up names (zcTypeName, DepName, OleTypeName, EmpName,
// SourceName, UserInfoName, UnitName). Every user continues it with a tail of its own.
extern const QString AssetJoinSelect;
