#include "uSysInit.h"
#include "ui_uSysInit.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include <QDir>

namespace {
constexpr int AssetItem = 0;  // "01初始化资产信息": the register, which owns the pictures
}

TSysInit::TSysInit(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSysInit>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TSysInit::btnOKClick);
    GuardedConnect(ui->btnClose, &QPushButton::clicked, this, &TSysInit::btnCloseClick);
}

TSysInit::~TSysInit() = default;

QStringList TSysInit::StatementsOf(int item)
{
    switch (item) {
    case 0:
        return {QStringLiteral("Delete From Asset"), QStringLiteral("Delete From attachAsset"), QStringLiteral("Delete From zcImage")};
    case 1: return {QStringLiteral("Delete From ClearAsset")};
    case 2: return {QStringLiteral("Delete From LendAsset")};
    case 3: return {QStringLiteral("Delete From BackAsset")};
    case 4: return {QStringLiteral("Delete From MoveAsset")};
    case 5: return {QStringLiteral("Delete from wxAsset")};
    case 6: return {QStringLiteral("Delete From AssetType where ID <> 1")};  // the root category stays
    case 7:  // the top-level departments, the organisation among them, stay
        return {QStringLiteral("Delete from Dep where PID <> 0"), QStringLiteral("Delete from Employee")};
    default: return {};
    }
}

QList<int> TSysInit::TickedItems() const
{
    QList<int> ticked;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked) ticked << i;
    return ticked;
}

void TSysInit::btnOKClick()
{
    const QList<int> ticked = TickedItems();
    if (ticked.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要初始化的项目！"), 0);
        return;
    }
    QStringList statements;
    for (int item : ticked) statements << StatementsOf(item);
    // All groups in one transaction: either everything ticked is emptied or nothing is, and the
    // closing message never claims a completion that did not happen.
    if (!ExecSQLList(statements)) return;
    if (ticked.contains(AssetItem)) {
        // The pictures go only once their rows are gone; the empty folder stays for new pictures.
        const QString images = DM->AppPath + QStringLiteral("Images");
        DeleteDirectory(images);
        QDir().mkpath(images);
    }
    if (IMainFunction* mainWindow = GetMainFunction()) {
        mainWindow->RebuildTree();
        mainWindow->RefreshAssetList();
    }
    ShowMsg(QStringLiteral("系统初始化完毕！"), 0);
    accept();
}

void TSysInit::btnCloseClick() { reject(); }

void TSysInit::ShowSysInit()
{
    auto dialog = std::make_unique<TSysInit>();
    dialog->exec();
}
