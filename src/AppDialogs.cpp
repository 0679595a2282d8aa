/*
 * Fills the main form's table of menu-item handlers: each RegisterDialog call pairs an item name
 * with a lambda that opens one dialog from another part of the program. Nothing is opened here;
 * the dialogs are only bound to their items. Every handler receives an int: some ignore it and
 * others pass it on to the dialog they open.
 */
#include "AppDialogs.h"
#include "admin/uCaozuoYuan.h"
#include "admin/uModifyPassword.h"
#include "admin/uRestoreDB.h"
#include "admin/uSysInit.h"
#include "admin/u_OnLineAsk.h"
#include "admin/u_about.h"
#include "admin/ubakDB.h"
#include "depreciation/uzcGetOld.h"
#include "movements/uBackAsset.h"
#include "movements/uClearAsset.h"
#include "movements/uLendAsset.h"
#include "movements/uMoveAsset.h"
#include "movements/uWeiXiuAsset.h"
#include "queries/stStatCollect.h"
#include "queries/uReportDesign.h"
#include "register/uAddasset.h"
#include "register/uBatchModifyAsset.h"
#include "register/uMainForm.h"

void RegisterDialogs(TMainForm& form)
{
    // The asset card takes a mode first. Here it is 0 and the int is ignored; in the two lines
    // below, mode 1 and mode 2 pass the int on as the card's second argument.
    form.RegisterDialog(QStringLiteral("dxbbNewZC"), [](int) { TAddasset::ShowAssetCard(0, 0); });
    form.RegisterDialog(QStringLiteral("dxbbModifyZC"), [](int id) { TAddasset::ShowAssetCard(1, id); });
    form.RegisterDialog(QStringLiteral("dxbbCopyZC"), [](int id) { TAddasset::ShowAssetCard(2, id); });
    form.RegisterDialog(QStringLiteral("dxbbPLModify"), [](int) { TBatchModifyAsset::ShowBatchModify(); });
    form.RegisterDialog(QStringLiteral("dxbbZheJiuMng"), [](int) { TzcGetOld::ShowZcGetOld(); });
    // These movement dialogs take the int as text, so 42 arrives as "42".
    form.RegisterDialog(QStringLiteral("dxbbDiaoBo"), [](int id) { TMoveAsset::ShowMoveAsset(QString::number(id)); });
    form.RegisterDialog(QStringLiteral("dxbbZCClear"), [](int id) { TAssetClear::ShowAssetClear(QString::number(id)); });
    form.RegisterDialog(QStringLiteral("dxbbWeiXiu"), [](int id) { TWeiXiuAsset::ShowWeiXiuAsset(QString::number(id)); });
    form.RegisterDialog(QStringLiteral("dxbbJieCHu"), [](int id) { TLendAsset::ShowLendAsset(QString::number(id)); });
    form.RegisterDialog(QStringLiteral("dxbbGuiHuan"), [](int) { TBackAsset::ShowBackAsset(); });
    form.RegisterDialog(QStringLiteral("dxBarButton1"), [](int) { TCaozuoYuan::ShowCaozuoYuan(); });
    form.RegisterDialog(QStringLiteral("dxBarButton3"), [](int) { TModifyPassword::ShowModifyPassword(); });
    form.RegisterDialog(QStringLiteral("dxbbBakDb"), [](int) { TbakDB::ShowBakDB(); });
    form.RegisterDialog(QStringLiteral("dxBarButton2"), [](int) { TRestoreDB::ShowRestoreDB(); });
    form.RegisterDialog(QStringLiteral("dxBarButton4"), [](int) { TSysInit::ShowSysInit(); });
    form.RegisterDialog(QStringLiteral("dxbbAbout"), [](int) { Tfrmabout::ShowAbout(); });
    // This is the only binding that hands on the main form itself. Because it captures form by
    // reference, the handler is usable only while that form lives.
    form.RegisterDialog(QStringLiteral("dxbbOnLineAsk"), [&form](int) { ShowOnLineAsk(&form); });
    form.RegisterDialog(QStringLiteral("btnReportDesgin"), [](int) { TReportDesign::ShowReportDesign(); });
    form.RegisterDialog(QStringLiteral("btnSearchMng"), [](int) { TfrmStampCollect::ShowStampCollect(); });
}
