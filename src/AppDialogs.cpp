#include "AppDialogs.h"
#include "depreciation/uzcGetOld.h"
#include "register/uAddasset.h"
#include "register/uMainForm.h"

void RegisterDialogs(TMainForm& form)
{
    form.RegisterDialog(QStringLiteral("dxbbNewZC"), [](int) { TAddasset::ShowAssetCard(0, 0); });
    form.RegisterDialog(QStringLiteral("dxbbModifyZC"), [](int id) { TAddasset::ShowAssetCard(1, id); });
    form.RegisterDialog(QStringLiteral("dxbbCopyZC"), [](int id) { TAddasset::ShowAssetCard(2, id); });
    form.RegisterDialog(QStringLiteral("dxbbZheJiuMng"), [](int) { TzcGetOld::ShowZcGetOld(); });
}
