// The main window's asset-list reports: labels, the basic and the detailed list, the statistics by
// department and by category, and the bar codes. Each command loads its template from the program
// folder at the moment it runs and previews it over the rows of qryAsset.
#include "uMainForm.h"
#include "uMainMenus.h"
#include "core/uAssetSelect.h"
#include "core/uDM.h"
#include "core/u_PubUtils.h"
#include "platform/report/ReportError.h"

namespace {

QString EmptyListMessage() { return QStringLiteral("没有相关的固定资产信息，请查询出数据再执行打印报表操作！"); }

// The title variables: each answers the organisation's name followed by the report's title.
const std::pair<const char*, const char*> TitleVariables[] = {
    {"mhtitleBQ", "固定资产标签报表"},
    {"mhtitleBasicInfo", "固定资产基本信息报表"},
    {"mhtitleDetailInfo", "固定资产详细信息报表"},
    {"mhtitleByDep", "固定资产统计报表（按部门统计）"},
    {"mhtitleByType", "固定资产统计报表（按资产类别统计）"},
};

}  // namespace

void TMainForm::BindReportCommands()
{
    // The report runs over the asset list and asks this window for its titles; its prepared pages
    // may be edited in the preview.
    RMReport1.SetDataSet(&qryAsset);
    RMReport1.SetModifyPrepared(true);
    RMReport1.SetOnGetValue([this](const QString& name, QVariant& value) { return RMReport1GetValue(name, value); });

    TMainMenus& m = *Menus;
    m.Bind(QStringLiteral("btnReportBiaoQian"), [this] { btnReportBiaoQianClick(); });
    m.Bind(QStringLiteral("btnReportAssetList"), [this] { btnReportAssetListClick(); });
    m.Bind(QStringLiteral("btnReportAssetDetailInfo"), [this] { btnReportAssetDetailInfoClick(); });
    m.Bind(QStringLiteral("btnReportByDep"), [this] { btnReportByDepClick(); });
    m.Bind(QStringLiteral("btnReportByClass"), [this] { btnReportByClassClick(); });
    m.Bind(QStringLiteral("dxBarLargeButton9"), [this] { dxBarLargeButton9Click(); });
}

bool TMainForm::RMReport1GetValue(const QString& VarName, QVariant& Value)
{
    if (VarName == u"Memo1") {
        Value = QStringLiteral("test");
        return true;
    }
    for (const auto& [name, title] : TitleVariables) {
        if (VarName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            Value = CompanyInfoRec.Name + QString::fromUtf8(title);
            return true;
        }
    }
    return false;
}

bool TMainForm::LoadReportTemplate(const QString& relativePath)
{
    try {
        RMReport1.LoadFromFile(DM->AppPath + relativePath);
        return true;
    } catch (const ReportError& e) {
        ShowMsg(e.message(), 2);
        return false;
    }
}

bool TMainForm::RefuseEmptyReport()
{
    if (qryAsset.Active() && !qryAsset.IsEmpty()) return false;
    ShowMsg(EmptyListMessage(), 0);
    return true;
}

// The statistics print every asset not disposed; the list keeps showing these rows afterwards.
void TMainForm::ReloadAssetList(const QString& tail) { OpenAssetList(AssetJoinSelect + tail); }

void TMainForm::PrintAssetReport(const QString& relativePath)
{
    RMReport1.SetDataSet(&qryAsset);
    if (LoadReportTemplate(relativePath)) RMReport1.ShowPreview(this);
}

void TMainForm::btnReportBiaoQianClick()
{
    if (RefuseEmptyReport()) return;
    PrintAssetReport(QStringLiteral("report\\AssetBiaoQian.rmf"));
}

void TMainForm::btnReportAssetListClick()
{
    if (RefuseEmptyReport()) return;
    PrintAssetReport(QStringLiteral("report\\Asset.rmf"));
}

void TMainForm::btnReportAssetDetailInfoClick() { PrintAssetReport(QStringLiteral("Report\\AssetDetailInfo.rmf")); }

void TMainForm::btnReportByDepClick()
{
    ReloadAssetList(QStringLiteral("  where not IsClear  Order by a.zcUseDepID"));
    PrintAssetReport(QStringLiteral("Report\\AssetByDep.rmf"));
}

void TMainForm::btnReportByClassClick()
{
    ReloadAssetList(QStringLiteral("  where not IsClear  Order by a.zcTypeID,zcCode"));
    PrintAssetReport(QStringLiteral("Report\\AssetByType.rmf"));
}

// The toolbar button prints the labels over the data set the report already has.
void TMainForm::dxBarLargeButton9Click()
{
    if (RefuseEmptyReport()) return;
    if (LoadReportTemplate(QStringLiteral("report\\AssetBiaoQian.rmf"))) RMReport1.ShowPreview(this);
}

// Not offered by any menu: the bar-code sheet and the designer on the label template.
void TMainForm::btnReportBarCodeClick()
{
    if (RefuseEmptyReport()) return;
    PrintAssetReport(QStringLiteral("report\\AssetBarCode.rmf"));
}

void TMainForm::Button1Click()
{
    if (LoadReportTemplate(QStringLiteral("report\\AssetBiaoQian.rmf"))) RMReport1.DesignReport(this);
}
