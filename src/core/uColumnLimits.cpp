#include "uColumnLimits.h"
#include "uDM.h"
#include "platform/db/ColumnWidth.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/OneLineEdits.h"
#include <QLineEdit>

void LimitToColumns(const QString& table, const std::vector<std::pair<QLineEdit*, QString>>& editors)
{
    for (const auto& [editor, column] : editors)
        if (const int width = ColumnWidth(DM->AdoConn, table, column); width > 0)
            editor->setValidator(new LineTextValidator(editor, column, width));
}

void LimitGridToColumns(DataGrid* grid, const QString& table)
{
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        const QString name = grid->ColumnName(c);
        if (const int width = ColumnWidth(DM->AdoConn, table, grid->ColumnFieldName(name)); width > 0)
            grid->SetColumnMaxLength(name, width);
    }
}
