#include "uSysInit.h"
#include "ui_uSysInit.h"
#include "core/uCommon.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "core/uPicturesAside.h"
#include "core/uSafetyCopy.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

namespace {
constexpr int AssetItem = 0;  // "01初始化资产信息": the register, which owns the pictures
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

std::function<void(const QString&)>& TSysInit::StepHook()
{
    static std::function<void(const QString&)> hook = [](const QString&) {};
    return hook;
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
    QString copy, imagesAside;
    if (!Initialise(ticked, copy, imagesAside)) return;
    if (IMainFunction* mainWindow = GetMainFunction()) {
        mainWindow->RebuildTree();
        mainWindow->RefreshAssetList();
    }
    // Another program may have moved the pictures meanwhile: success is said only while they are
    // where they were put.
    if (!imagesAside.isEmpty() && !QFileInfo(imagesAside).isDir()) {
        ShowMsg(QStringLiteral("资产信息已初始化，但原来的图片已不在文件夹“%1”中，请检查图片文件夹“%2”。\n原数据已备份到：%3")
                    .arg(QDir::toNativeSeparators(imagesAside), QDir::toNativeSeparators(DM->AppPath + QStringLiteral("Images")),
                         QDir::toNativeSeparators(copy)),
                2);
    } else {
        ShowMsg(QStringLiteral("系统初始化完毕！\n原数据已备份到：") + QDir::toNativeSeparators(copy), 0);
    }
    accept();
}

bool TSysInit::Initialise(const QList<int>& ticked, QString& copy, QString& imagesAside)
{
    QStringList statements;
    for (int item : ticked) statements << StatementsOf(item);
    const QString images = DM->AppPath + QStringLiteral("Images");
    // From before the pictures move until the delete commits no other copy of the program writes,
    // and one starting meanwhile leaves the pictures where they are.
    std::optional<WriteLock> lock;
    try {
        lock.emplace(DM->AdoConn, WriteLock::Wait::AsUsual);
    } catch (const DbError& e) {
        ShowSqlFailure(e.message());
        return false;
    }
    // The way back: a copy of the database, and the pictures moved aside rather than deleted.
    // Without both nothing is deleted.
    try {
        const QString stamp = SafetyCopy::Stamp();
        // Read by a connection of its own: the lock is taken, and nothing is written yet.
        copy = SafetyCopy::FreePath(QStringLiteral("before-init-") + stamp, QStringLiteral(".bak"));
        DatabaseFile::CopyFile(DM->AdoConn.Path(), copy, DM->AdoConn.Path());
        StepHook()(QStringLiteral("copied"));
        if (ticked.contains(AssetItem) && QFileInfo(images).isDir()) imagesAside = MovePicturesAside(stamp);
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("备份原数据失败，系统没有初始化：") + QString::fromUtf8(e.what()), 2);
        return false;
    }
    // All groups in one transaction: either everything ticked is emptied or nothing is, and the
    // closing message never claims a completion that did not happen.
    bool deleted = ExecSQLList(statements);
    if (deleted) {
        try {
            lock->Commit();
        } catch (const DbError& e) {
            ShowSqlFailure(e.message());
            deleted = false;
        }
    }
    if (!deleted) {
        lock.reset();
        if (!imagesAside.isEmpty()) {
            PicturesAside::MoveBack(DM->AppPath, imagesAside);  // a failure names where the pictures are
            PicturesAside::Forget(DM->AppPath);
        }
        return false;
    }
    StepHook()(QStringLiteral("deleted"));
    if (ticked.contains(AssetItem)) QDir().mkpath(images);  // the empty folder stays for new pictures
    if (!imagesAside.isEmpty()) PicturesAside::Forget(DM->AppPath);
    StepHook()(QStringLiteral("done"));
    return true;
}

// The record comes first: a run ended at any point leaves the next start what it needs to bring
// assets and pictures together again.
QString TSysInit::MovePicturesAside(const QString& stamp)
{
    const QString images = DM->AppPath + QStringLiteral("Images");
    const QString aside = SafetyCopy::FreePath(QStringLiteral("Images-") + stamp, QString());
    PicturesAside::Record(DM->AppPath, aside);
    StepHook()(QStringLiteral("recorded"));
    if (!SafeFile::Move(images, aside)) {
        PicturesAside::Forget(DM->AppPath);
        throw std::runtime_error(QStringLiteral("无法移走图片文件夹“%1”").arg(images).toStdString());
    }
    StepHook()(QStringLiteral("moved"));
    return aside;
}

void TSysInit::btnCloseClick() { reject(); }

void TSysInit::ShowSysInit()
{
    auto dialog = std::make_unique<TSysInit>();
    dialog->exec();
}
