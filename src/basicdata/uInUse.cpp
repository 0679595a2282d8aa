/*
 * Usage checks for basic-data rows. Each public function hands Referenced a fixed list of
 * Table.Column references. Referenced turns them into one query that returns a row when any
 * referencing table holds the ID.
 */
#include "uInUse.h"
#include "core/u_Corefun.h"
#include <QStringList>
#include <initializer_list>

namespace {

// True when any of the "Table.Column" references holds the ID.
bool Referenced(const QString& ID, std::initializer_list<const char*> references)
{
    bool ok = false;
    const qint64 id = ID.trimmed().toLongLong(&ok);
    if (!ok) return false;
    QStringList probes;
    for (const char* reference : references) {
        const QString text = QString::fromLatin1(reference);
        // Example: "Asset.zcSourceID" with ID 12 gives exists(select 1 from Asset where
        // zcSourceID=12).
        probes << QStringLiteral("exists(select 1 from %1 where %2=%3)")
                      .arg(text.section(u'.', 0, 0), text.section(u'.', 1, 1))
                      .arg(id);
    }
    // All probes are joined with "or" into one statement, so a check costs one query, for example
    // "select 1 where exists(...) or exists(...)".
    return RecordExists(QStringLiteral("select 1 where ") + probes.join(QStringLiteral(" or ")));
}

}  // namespace

bool DictoryEntryInUse(const QString& ID)
{
    return Referenced(ID, {"Asset.zcSourceID", "Asset.zcUseInfoID", "Asset.zcJLUnitID", "Asset.zcOldTypeID",
                           "ClearAsset.ClearTypeID"});
}

bool EmployeeInUse(const QString& ID)
{
    return Referenced(ID, {"Asset.zcUsePersonID", "MoveAsset.zcUsePersonID", "MoveAsset.NowUsePersonID",
                           "LendAsset.LendPersonID", "LendAsset.BorrowPersonID", "BackAsset.JingShouren",
                           "ClearAsset.ClearPersonID", "wxAsset.baoPersonID"});
}

bool DepartmentInMovements(const QString& ID)
{
    return Referenced(ID, {"LendAsset.borrowDepID", "MoveAsset.zcDepID", "MoveAsset.NowDepID"});
}
