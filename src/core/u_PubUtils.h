#pragma once
#include <QString>
#include <memory>

class Query;
class ImageComboBox;
class ComboItems;
class VerticalGrid;

struct TCompanyInfoRec {
    QString Name;
};
extern TCompanyInfoRec CompanyInfoRec;

// Kinds: 0 information, 1 question with OK and Cancel (true on OK), 2 error, 3 warning.
// Any other kind shows nothing and answers false.
bool ShowMsg(const QString& Text, int Kind);
void OpenQuery(Query& query, const QString& SQL);
// A new query on the connection, opened on the text; the caller owns it.
std::unique_ptr<Query> CreateOpenQuery(const QString& SQL);
// A blank item with a Null value first, then one item per row: text from the second column,
// value from the first as text.
void FillImageCombo(ImageComboBox* Combo, const QString& SQL, int ImageIndex);
void FillVGridComboRow(ComboItems& Row, const QString& SQL);
// The same for the look-up row of that name in a filter grid; a missing row is a programming error.
void FillVGridComboRow(const VerticalGrid* Grid, const QString& RowName, const QString& SQL);
void LoadCompanyName();
// Deletes a folder with everything in it; false when the folder was refused (an empty, relative
// or root path, the program folder, a symbolic link).
bool DeleteDirectory(const QString& Folder);
void NewGuidString(QString& GuidText);
