#pragma once
#include <QString>

// Whether a row of basic data is still named by an asset, a movement or a history. Such a row
// is not deleted: the assets, vouchers and histories would lose the caption or name they show.
// The ID is the row's ID as text; anything that is not a number is named by nothing.
bool DictoryEntryInUse(const QString& ID);
bool EmployeeInUse(const QString& ID);
// Departments named by movements; the assets and employees of a department are checked apart.
bool DepartmentInMovements(const QString& ID);
