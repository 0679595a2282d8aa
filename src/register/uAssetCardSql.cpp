/*
 * Builds the SQL statements and message texts the asset card uses when it stores an asset. Each
 * value of a TAssetCardValues becomes a literal in the statement text: texts are quoted and
 * trimmed by SqlText, money values pass through RoundMoney first, and reference IDs are reduced to
 * plain integers. AssetInsertIfFreeSQL reuses AssetInsertSQL's "Insert … Select" and adds a where
 * clause, so the code check and the insert run as one statement. The remaining functions only
 * assemble the Chinese messages the card shows after an insert or a refusal.
 */
#include "uAssetCardSql.h"
#include <QDir>
#include "depreciation/MoneyRound.h"
#include "platform/db/SqlText.h"
#include "platform/text/PlainText.h"
#include <QStringList>

namespace {

// Money columns are rounded before formatting, so the stored value is what RoundMoney gives and
// not the editor's raw double.
QString Money(double value) { return SqlText::Number(RoundMoney(value)); }

// A reference ID as the card holds it: digits, or "0" for none. Anything else cannot reach SQL.
QString Reference(const QString& id)
{
    // The text goes through toLongLong, and only its value is written back. "007" becomes "7",
    // while "", "none" or "12a" become "0".
    const QString t = PlainText::TrimControls(id);
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    return ok ? QString::number(value) : QStringLiteral("0");
}

}  // namespace

QString AssetInsertSQL(const TAssetCardValues& v)
{
    // The order must match the column list below, one value per column. v.InZDate appears twice
    // because it also fills MakeTime.
    const QStringList values{
        SqlText::QuotedTrimmed(v.Code),
        SqlText::QuotedTrimmed(v.BarCode),
        SqlText::QuotedTrimmed(v.Name),
        SqlText::QuotedTrimmed(v.GuiGe),
        SqlText::QuotedTrimmed(v.BornFactory),
        SqlText::Date(v.OutFactoryDate),
        SqlText::Date(v.InZDate),
        QString::number(v.UseYear),
        SqlText::Number(v.NetSalvage),
        Money(v.CanValue),
        SqlText::Number(v.Quantity),
        Money(v.Price),
        Money(v.Amount),
        Reference(v.OldTypeID),
        Reference(v.UseDepID),
        Reference(v.UsePersonID),
        Reference(v.TypeID),
        Reference(v.SourceID),
        Reference(v.UseInfoID),
        SqlText::QuotedTrimmed(v.SaveAddress),
        Reference(v.JLUnitID),
        SqlText::QuotedTrimmed(v.Memo),
        SqlText::QuotedAsIs(v.Maker),
        SqlText::Date(v.InZDate),
        Money(v.YiZheJiu),
    };
    // "Select" followed by bare values inserts exactly one row. This lets AssetInsertIfFreeSQL
    // append a where clause to it.
    return QStringLiteral(
               "Insert into Asset(zcCode,zcBarCode,zcName,zcGuiGe,zcBornFactory,zcOutFactoryDate,zcInZDate,zcUseYear,"
               "zcNetsalvage,zcCanValue,zcQuantity,zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcUsePersonID,zcTypeID,"
               "zcSourceID,zcUseInfoID,zcSaveAddress,zcJLUnitID,zcMemo,Maker,MakeTime,zcYiZheJiu) Select ") +
           values.join(u',');
}

QString AssetInsertIfFreeSQL(const TAssetCardValues& v)
{
    // Code and bar code are quoted the same way as in the insert, so the checks compare against
    // the exact literals being stored.
    const QString code = SqlText::QuotedTrimmed(v.Code);
    const QString barCode = SqlText::QuotedTrimmed(v.BarCode);
    // An empty bar code turns the second test into ''='' and skips the bar-code lookup. For
    // example, code 'A1' with bar code '' is refused only when A1 already exists.
    return AssetInsertSQL(v) + QStringLiteral(
                                   " where not exists(select 1 from Asset where zcCode=%1) and (%2='' or not exists("
                                   "select 1 from Asset where zcBarCode=%2))")
                                   .arg(code, barCode);
}

QString AssetAddedText(int picturesGone, int subAssetsGone, const QString& folder)
{
    QString text = QStringLiteral("增加资产成功！");
    // With nothing gone, only the success text is returned.
    if (picturesGone == 0 && subAssetsGone == 0) return text;
    QStringList gone;
    // Only non-zero counts are named. For 2 pictures and 0 sub-assets, the list holds the picture
    // part alone and the join adds no connector.
    if (picturesGone > 0) gone << QStringLiteral("%1张图片").arg(picturesGone);
    if (subAssetsGone > 0) gone << QStringLiteral("%1条附属资产").arg(subAssetsGone);
    text += QStringLiteral("但本卡片录入的%1已不在数据库中，").arg(gone.join(QStringLiteral("和")));
    // An empty folder means the rows were not found in any moved folder, so the text says another
    // program deleted them.
    if (folder.isEmpty()) return text + QStringLiteral("已被其他程序删除。");
    return text + QStringLiteral("已被移到文件夹“%1”中。").arg(QDir::toNativeSeparators(folder));
}

QString BarCodeTakenText(const QString& barCode)
{
    return QStringLiteral("已存在条码为【") + barCode + QStringLiteral("】的资产！");
}

QString AssetUpdateSQL(const TAssetCardValues& v, int AssetID)
{
    // zcCode, zcBarCode, Maker and MakeTime are left out, so an edit never changes an asset's
    // code, bar code or maker.
    return QStringLiteral("update Asset set zcName=") + SqlText::QuotedTrimmed(v.Name) +
           QStringLiteral(",zcGuiGe=") + SqlText::QuotedTrimmed(v.GuiGe) +
           QStringLiteral(",zcBornFactory=") + SqlText::QuotedTrimmed(v.BornFactory) +
           QStringLiteral(",zcOutFactoryDate=") + SqlText::Date(v.OutFactoryDate) +
           QStringLiteral(",zcInZDate=") + SqlText::Date(v.InZDate) +
           QStringLiteral(",zcUseYear=") + QString::number(v.UseYear) +
           QStringLiteral(",zcNetsalvage=") + SqlText::Number(v.NetSalvage) +
           QStringLiteral(",zcCanValue=") + Money(v.CanValue) +
           QStringLiteral(",zcQuantity=") + SqlText::Number(v.Quantity) +
           QStringLiteral(",zcPrice=") + Money(v.Price) +
           QStringLiteral(",zcAmount=") + Money(v.Amount) +
           QStringLiteral(",zcOldTypeID=") + Reference(v.OldTypeID) +
           QStringLiteral(",zcUseDepID=") + Reference(v.UseDepID) +
           QStringLiteral(",zcUsePersonID=") + Reference(v.UsePersonID) +
           QStringLiteral(",zcTypeID=") + Reference(v.TypeID) +
           QStringLiteral(",zcSourceID=") + Reference(v.SourceID) +
           QStringLiteral(", zcUseInfoID=") + Reference(v.UseInfoID) +
           QStringLiteral(",zcSaveAddress=") + SqlText::QuotedTrimmed(v.SaveAddress) +
           QStringLiteral(",zcJLUnitID=") + Reference(v.JLUnitID) +
           QStringLiteral(",zcMemo=") + SqlText::QuotedTrimmed(v.Memo) +
           QStringLiteral(", zcYiZheJiu=") + Money(v.YiZheJiu) +
           QStringLiteral(" where ID=") + QString::number(AssetID);
}

QString DuplicateCodeText(const QString& code) { return QStringLiteral("已存在编号为【") + code + QStringLiteral("】的资产！"); }

QString HeldByAnotherCardText(const QString& code)
{
    return QStringLiteral("编号为【") + code + QStringLiteral("】的资产正在另一个资产卡片中录入，请使用其他编号！");
}
