#include "uAssetCardSql.h"
#include "depreciation/MoneyRound.h"
#include "platform/db/SqlText.h"
#include "platform/text/PlainText.h"
#include <QStringList>

namespace {

QString Money(double value) { return SqlText::Number(RoundMoney(value)); }

// A reference ID as the card holds it: digits, or "0" for none. Anything else cannot reach SQL.
QString Reference(const QString& id)
{
    const QString t = PlainText::TrimControls(id);
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    return ok ? QString::number(value) : QStringLiteral("0");
}

}  // namespace

QString AssetInsertSQL(const TAssetCardValues& v)
{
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
    return QStringLiteral(
               "Insert into Asset(zcCode,zcBarCode,zcName,zcGuiGe,zcBornFactory,zcOutFactoryDate,zcInZDate,zcUseYear,"
               "zcNetsalvage,zcCanValue,zcQuantity,zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcUsePersonID,zcTypeID,"
               "zcSourceID,zcUseInfoID,zcSaveAddress,zcJLUnitID,zcMemo,Maker,MakeTime,zcYiZheJiu) Select ") +
           values.join(u',');
}

QString AssetUpdateSQL(const TAssetCardValues& v, int AssetID)
{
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
