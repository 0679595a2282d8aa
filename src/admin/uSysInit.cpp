#include "uSysInit.h"
#include "ui_uSysInit.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uPicturesAside.h"
#include "core/uSafetyCopy.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include <unistd.h>

namespace {
constexpr int AssetItem = 0;  // "01初始化资产信息": the register, which owns the pictures

// For tests of an interrupted initialisation: the process ends at once at the step that
// FIXEDASSET_SYSINIT_STOP names, the way a kill would end it there.
void StopAt(const char* step)
{
    if (qEnvironmentVariable("FIXEDASSET_SYSINIT_STOP") == QLatin1String(step)) _exit(3);
}
}  // namespace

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
    // Nothing is copied or moved aside for a database that cannot be emptied.
    DM->AdoConn.RequireWritable();
    QStringList statements;
    for (int item : ticked) statements << StatementsOf(item);
    const QString images = DM->AppPath + QStringLiteral("Images");
    // The way back: a copy of the database, and the pictures moved aside rather than deleted.
    // Without both nothing is deleted.
    QString copy, imagesAside;
    try {
        const QString stamp = SafetyCopy::Stamp();
        copy = SafetyCopy::Make(DM->AdoConn, QStringLiteral("before-init"), stamp);
        StopAt("copied");
        if (ticked.contains(AssetItem) && QFileInfo(images).isDir()) imagesAside = MovePicturesAside(stamp);
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("备份原数据失败，系统没有初始化：") + QString::fromUtf8(e.what()), 2);
        return;
    }
    // All groups in one transaction: either everything ticked is emptied or nothing is, and the
    // closing message never claims a completion that did not happen.
    if (!ExecSQLList(statements)) {
        if (!imagesAside.isEmpty()) {
            PicturesAside::MoveBack(DM->AppPath, imagesAside);  // a failure names where the pictures are
            PicturesAside::Forget(DM->AppPath);
        }
        return;
    }
    StopAt("deleted");
    if (ticked.contains(AssetItem)) QDir().mkpath(images);  // the empty folder stays for new pictures
    if (!imagesAside.isEmpty()) PicturesAside::Forget(DM->AppPath);
    StopAt("done");
    if (IMainFunction* mainWindow = GetMainFunction()) {
        mainWindow->RebuildTree();
        mainWindow->RefreshAssetList();
    }
    ShowMsg(QStringLiteral("系统初始化完毕！\n原数据已备份到：") + QDir::toNativeSeparators(copy), 0);
    accept();
}

// The record comes first: a run ended at any point leaves the next start what it needs to bring
// assets and pictures together again.
QString TSysInit::MovePicturesAside(const QString& stamp)
{
    const QString images = DM->AppPath + QStringLiteral("Images");
    const QString aside = SafetyCopy::FreePath(QStringLiteral("Images-") + stamp, QString());
    PicturesAside::Record(DM->AppPath, aside);
    StopAt("recorded");
    if (!SafeFile::Move(images, aside)) {
        PicturesAside::Forget(DM->AppPath);
        throw std::runtime_error(QStringLiteral("无法移走图片文件夹“%1”").arg(images).toStdString());
    }
    StopAt("moved");
    return aside;
}

void TSysInit::btnCloseClick() { reject(); }

void TSysInit::ShowSysInit()
{
    auto dialog = std::make_unique<TSysInit>();
    dialog->exec();
}
