#pragma once
#include <QDate>
#include <QString>

// What the asset card writes to table Asset, read from its editors. Reference IDs are the texts
// the card holds ("0" for none); texts are taken as typed and trimmed when they go into SQL.
struct TAssetCardValues {
    QString Code;
    QString BarCode;
    QString Name;
    QString GuiGe;
    QString BornFactory;
    QDate OutFactoryDate;  // invalid: no date, stored as 1900-01-01
    QDate InZDate;
    int UseYear = 0;
    double NetSalvage = 0;
    double CanValue = 0;
    double Quantity = 0;
    double Price = 0;
    double Amount = 0;
    double YiZheJiu = 0;
    QString OldTypeID;
    QString UseDepID;
    QString UsePersonID;
    QString TypeID;
    QString SourceID;
    QString UseInfoID;
    QString SaveAddress;
    QString JLUnitID;
    QString Memo;
    QString Maker;
};

// The insert of a new asset; MakeTime is the entry date, as the register has always kept it.
QString AssetInsertSQL(const TAssetCardValues& v);
// The same insert, writing no row when a stored asset has the code, or the bar code when it is not
// empty: the check and the row in one statement, so that no other program's insert comes between.
QString AssetInsertIfFreeSQL(const TAssetCardValues& v);
// The update of an existing asset: every column the card edits except the code, the bar code,
// the maker and the make time.
QString AssetUpdateSQL(const TAssetCardValues& v, int AssetID);
// The card's refusal of a code that a stored asset has.
QString DuplicateCodeText(const QString& code);
// "增加资产成功！", and how many of the pictures and sub-assets the card wrote are no longer in the
// database and where they went (a folder in "BakDB", or nothing when no sweep moved them).
QString AssetAddedText(int picturesGone, int subAssetsGone, const QString& folder);
// The card's refusal of a bar code that a stored asset has.
QString BarCodeTakenText(const QString& barCode);
// The card's refusal of a code under which another open card writes.
QString HeldByAnotherCardText(const QString& code);
