/*
 * Shared helpers over the data module's connection and the current prompts: message boxes chosen
 * by a kind number, opening queries, filling look-up combos and vertical-grid rows from two-column
 * queries, reading the company name into the global CompanyInfoRec, deleting folders and making
 * GUID text.
 */
#include "u_PubUtils.h"
#include "uDM.h"
#include "platform/db/Query.h"
#include "platform/os/Guid.h"
#include "platform/os/SafeDelete.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/ImageComboBox.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridComboRow.h"
#include <stdexcept>

TCompanyInfoRec CompanyInfoRec;

bool ShowMsg(const QString& Text, int Kind)
{
    // Kind 0 is information, 1 a confirmation with Ok and Cancel, 2 an error and 3 a warning; any
    // other kind shows nothing and returns false.
    switch (Kind) {
    case 0: return CurrentPrompts().Message(QStringLiteral("提示"), Text, Prompts::Information, Prompts::Ok) == Prompts::Ok;
    case 1:
        return CurrentPrompts().Message(QStringLiteral("确认"), Text, Prompts::Question, Prompts::Ok | Prompts::Cancel) == Prompts::Ok;
    case 2: return CurrentPrompts().Message(QStringLiteral("错误"), Text, Prompts::Error, Prompts::Ok) == Prompts::Ok;
    case 3: return CurrentPrompts().Message(QStringLiteral("警告"), Text, Prompts::Warning, Prompts::Ok) == Prompts::Ok;
    default: return false;
    }
}

void OpenQuery(Query& query, const QString& SQL)
{
    query.SetConnection(&DM->AdoConn);
    // Closing first lets a query that is already open take the new SQL.
    query.Close();
    query.SetSQL(SQL);
    query.Open();
}

std::unique_ptr<Query> CreateOpenQuery(const QString& SQL)
{
    auto query = std::make_unique<Query>(&DM->AdoConn);
    query->SetSQL(SQL);
    query->Open();
    return query;
}

void FillImageCombo(ImageComboBox* Combo, const QString& SQL, int ImageIndex)
{
    const auto query = CreateOpenQuery(SQL);
    Combo->ClearValue();
    Combo->BeginUpdate();
    Combo->ClearItems();
    // A blank item with a null value comes first; then each row gives an item whose text is column
    // 1 and whose value is column 0.
    Combo->AddItem(QString(), QVariant(), -1);
    for (int row = 0; row < query->RecordCount(); ++row)
        Combo->AddItem(query->Text(row, 1), query->Text(row, 0), ImageIndex);
    Combo->ClearValue();
    Combo->EndUpdate();
}

void FillVGridComboRow(ComboItems& Row, const QString& SQL)
{
    Row.ClearItems();
    Row.AddItem(QString(), QVariant(), -1);
    const auto query = CreateOpenQuery(SQL);
    for (int row = 0; row < query->RecordCount(); ++row) Row.AddItem(query->Text(row, 1), query->Text(row, 0), 45);
}

void FillVGridComboRow(const VerticalGrid* Grid, const QString& RowName, const QString& SQL)
{
    auto* combo = Grid->RowAs<VerticalGridComboRow>(RowName);
    // When RowAs yields no combo row under that name, this throws logic_error naming the row
    // instead of dereferencing null.
    if (!combo) throw std::logic_error(("no look-up row " + RowName).toStdString());
    FillVGridComboRow(*combo, SQL);
}

void LoadCompanyName()
{
    OpenQuery(DM->qryPub, QStringLiteral("select * From Company"));
    // Only the first row's Name is read; an empty Company table leaves the earlier name in place.
    if (!DM->qryPub.IsEmpty()) CompanyInfoRec.Name = DM->qryPub.FieldByName(QStringLiteral("Name")).AsString();
}

// Every result except Refused counts as success.
bool DeleteDirectory(const QString& Folder) { return SafeDelete::RemoveFolder(Folder) != SafeDelete::Result::Refused; }

void NewGuidString(QString& GuidText)
{
    const QString text = NewGuidText();
    // Text of any length other than 38 leaves GuidText unchanged.
    if (text.size() == 38) GuidText = text;
}
