/*
 * Runs the card's picture page, where the user lists, shows, zooms, adds, renames, deletes and
 * copies out pictures for the asset code the card shows. Each picture is a zcImage row naming a
 * file under the application folder's "Images\<code>". The tree has one root node plus a child per
 * row, with columns carrying the row's ID, code, extension and path beside the name. A focus
 * change on the tree decides what the picture area shows. Image1 holds the picture at natural size
 * and Image2 a scaled copy, and only one is visible at a time. When a TAssetCardWrites is set, the
 * page narrows its list to the card's own rows, claims the code before writing, and reports each
 * row and file it creates.
 */
#include "uAssetPicturePage.h"
#include "uAssetCardSql.h"
#include "uAssetCardWrites.h"
#include "ui_uAssetPicturePage.h"
#include "core/AviUnit.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/os/PathHelper.h"
#include "platform/os/SafeFile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Prompts.h"
#include "platform/widgets/TreeList.h"
#include "platform/text/PlainText.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace {

// The picture types as the chooser lists them; each shows its text and matches the patterns
// after its bar, in any letter case.
QString OpenFilter()
{
    return QStringLiteral("All (*.jpg;*.bmp)|*.jpg *.jpeg *.png *.bmp;;JPEG Image File (*.jpg)|*.jpg *.jpeg;;"
                          "PNG Image File (*.png)|*.png;;Bitmaps (*.bmp)|*.bmp");
}

// A file name as an SQL literal, exactly as it is: a trimmed name would name another file.
QString QuotedName(const QString& name)
{
    // Only single quotes are doubled and nothing is trimmed. "O'Neil.jpg" becomes 'O''Neil.jpg'.
    QString t = name;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The extension with its dot, from the last dot of the name; empty without one.
QString Extension(const QString& name)
{
    // "a.b.jpg" gives ".jpg", "README" gives "", and ".png" gives ".png".
    const int dot = int(name.lastIndexOf(u'.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The error carries the native path and the reason. AddPictures closes its wait window and
    // rethrows it.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("无法打开文件“%1”：%2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
    return file.readAll();
}

// The only node without a parent is the "all pictures" root built by LoadPictureTree.
bool IsRoot(const QTreeWidgetItem* node) { return !node->parent(); }

}  // namespace

TAssetPicturePage::TAssetPicturePage(QWidget* parent)
    : QWidget(parent), qryImage(&DM->AdoConn), ui(std::make_unique<Ui::TAssetPicturePage>())
{
    // The form must exist first, because the bar is placed into its dock control.
    ui->setupUi(this);
    SetUpBar();
    SetUpTree();
    ui->cxSplitter1->setSizes({180, 500});
}

TAssetPicturePage::~TAssetPicturePage() = default;

void TAssetPicturePage::SetUpBar()
{
    dxBarManager1Bar2 = new QToolBar(QStringLiteral("图像编辑栏"), ui->dxBarDockControl1);
    dxBarManager1Bar2->setObjectName(QStringLiteral("dxBarManager1Bar2"));
    dxBarManager1Bar2->setMovable(false);
    dxBarManager1Bar2->setFloatable(false);
    dxBarManager1Bar2->setContextMenuPolicy(Qt::PreventContextMenu);
    dxBarManager1Bar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dxBarManager1Bar2->setIconSize(QSize(16, 16));
    ui->dxBarDockControl1->layout()->addWidget(dxBarManager1Bar2);

    actNew = AddAction(QStringLiteral("actNew"), QStringLiteral("新增图片"), 45, &TAssetPicturePage::actNewExecute);
    actModify = AddAction(QStringLiteral("actModify"), QStringLiteral("更改名称"), 27, &TAssetPicturePage::actModifyExecute);
    actDelete = AddAction(QStringLiteral("actDelete"), QStringLiteral("删除"), 12, &TAssetPicturePage::actDeleteExecute);
    QAction* saveAs = AddAction(QStringLiteral("btnSaveAsAction"), QStringLiteral("图片另存"), 50, &TAssetPicturePage::btnSaveAsClick);
    // The tool button Qt created for the action receives the name "btnSaveAs".
    btnSaveAs = qobject_cast<QToolButton*>(dxBarManager1Bar2->widgetForAction(saveAs));
    btnSaveAs->setObjectName(QStringLiteral("btnSaveAs"));
    actBig = AddAction(QStringLiteral("actBig"), QStringLiteral("放大"), 104, &TAssetPicturePage::actBigExecute);
    actSmall = AddAction(QStringLiteral("actSmall"), QStringLiteral("缩小"), 98, &TAssetPicturePage::actSmallExecute);
    actYuanShi = AddAction(QStringLiteral("actYuanShi"), QStringLiteral("原始大小"), 116, &TAssetPicturePage::actYuanShiExecute);
}

QAction* TAssetPicturePage::AddAction(const QString& name, const QString& caption, int image, void (TAssetPicturePage::*handler)())
{
    auto* action = new QAction(ImageLists::Common(image), caption, this);
    action->setObjectName(name);
    dxBarManager1Bar2->addAction(action);
    GuardedConnect(action, &QAction::triggered, this, handler);
    return action;
}

void TAssetPicturePage::SetUpTree()
{
    TreeList* tree = ui->cxTreeList1;
    // NodeText and SetNodeText read and write these columns by the names given here.
    tree->AddColumn(QStringLiteral("colID"), QStringLiteral("主健"), false);
    tree->AddColumn(QStringLiteral("colzcCode"), QStringLiteral("资产编码"), false);
    tree->AddColumn(QStringLiteral("colExt"), QStringLiteral("扩展名"), false);
    tree->AddColumn(QStringLiteral("colImgName"), QStringLiteral("名称"));
    tree->AddColumn(QStringLiteral("colImgPath"), QStringLiteral("路径"), false);
    tree->SetNodeImageProvider(&TAssetPicturePage::cxTreeList1GetNodeImageIndex);
    GuardedConnect(tree, &QTreeWidget::currentItemChanged, this, &TAssetPicturePage::cxTreeList1FocusedNodeChanged);
}

bool TAssetPicturePage::CodeCanNameFolder(const QString& code)
{
    // The code becomes a folder name under "Images", so it must pass IsPlainName before any folder
    // is created.
    if (PathHelper::IsPlainName(code)) return true;
    ShowMsg(QStringLiteral("资产编号【") + code +
                QStringLiteral("】不能作为图片文件夹的名称：编号不能是“.”或“..”，也不能含有“/”、“\\”或控制字符！"),
            0);
    return false;
}

// Without a code source the code is empty. The trimmed code is what every folder name and SQL
// literal on the page uses.
QString TAssetPicturePage::Code() const { return code_ ? PlainText::TrimControls(code_()) : QString(); }

QString TAssetPicturePage::NodeText(const QTreeWidgetItem* node, const char* column) const
{
    return ui->cxTreeList1->NodeText(node, QString::fromLatin1(column));
}

QTreeWidgetItem* TAssetPicturePage::FocusedPicture() const
{
    QTreeWidgetItem* node = ui->cxTreeList1->currentItem();
    return node && !IsRoot(node) ? node : nullptr;
}

QString TAssetPicturePage::PictureFile(const QTreeWidgetItem* node) const
{
    // colImgPath holds the relative folder stored in the row, such as "Images\A1". It is joined to
    // the name and resolved against AppPath.
    return PathHelper::Resolve(DM->AppPath, NodeText(node, "colImgPath") + u'\\' + NodeText(node, "colImgName"));
}

// ---- the tree

void TAssetPicturePage::cxTabSheet4Show() { LoadPictureTree(); }

void TAssetPicturePage::LoadPictureTree()
{
    TreeList* tree = ui->cxTreeList1;
    {
        // A rebuild is no change of focus by the user.
        const QSignalBlocker blocker(tree);
        tree->ClearNodes();
        QTreeWidgetItem* root = tree->AddNode();
        tree->SetNodeText(root, QStringLiteral("colID"), QStringLiteral("0"));
        tree->SetNodeText(root, QStringLiteral("colImgName"), QStringLiteral("所有图片"));
        // A non-empty CodeRefusal appends " and 0", which lists no rows. writes_ then narrows the
        // list to the card's own rows on a new asset.
        OpenQuery(qryImage, QStringLiteral("select ID,zcCode,Ext,ImgName,ImgPath From zcImage where zcCode= ") +
                                SqlText::QuotedTrimmed(Code()) + (CodeRefusal().isEmpty() ? QString() : QStringLiteral(" and 0")) +
                                (writes_ ? writes_->OwnRows(QStringLiteral("zcImage")) : QString()));
        // Each column of the row is copied into the tree column named "col" plus the field name.
        for (int row = 0; row < qryImage.RecordCount(); ++row) {
            QTreeWidgetItem* node = tree->AddNode(root);
            for (const char* column : {"ID", "zcCode", "Ext", "ImgName", "ImgPath"})
                tree->SetNodeText(node, QStringLiteral("col") + QString::fromLatin1(column),
                                  qryImage.Text(row, qryImage.FindField(QString::fromLatin1(column))));
        }
        if (root->childCount() > 0) root->setExpanded(true);
        // Because signals are blocked, focusing the root does not reach
        // cxTreeList1FocusedNodeChanged. That is why ClearPictures runs explicitly after the
        // block.
        tree->setCurrentItem(root);
    }
    ClearPictures();
}

void TAssetPicturePage::cxTreeList1FocusedNodeChanged()
{
    QTreeWidgetItem* node = ui->cxTreeList1->currentItem();
    // The root and an empty tree have no picture, so the area is just cleared.
    if (!node || IsRoot(node)) {
        ClearPictures();
        return;
    }
    // A newly focused picture always starts at natural size, whatever zoom the last one had.
    ZoomFactor = 1.0f;
    ShowPicture(node);
}

// ---- showing and zooming

void TAssetPicturePage::ShowPicture(const QTreeWidgetItem* node)
{
    const QString file = PictureFile(node);
    if (!QFileInfo::exists(file)) {
        ClearPictures();
        ShowMsg(QStringLiteral("没有此图片文件！"), 0);
        return;
    }
    // Decoded by what the file holds, whatever its extension says.
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // A file that cannot be decoded clears the area without a message.
    if (image.isNull()) {
        ClearPictures();
        return;
    }
    // Image2 is emptied so a scaled copy of the previous picture never shows over the new one.
    ui->Image2->hide();
    ui->Image2->clear();
    ui->Image1->setPixmap(QPixmap::fromImage(image));
    ui->Image1->resize(image.size());
    ui->Image1->raise();
    ui->Image1->show();
    FitContents(ui->Image1);
}

void TAssetPicturePage::ClearPictures()
{
    ui->Image1->clear();
    ui->Image2->clear();
    ui->Image2->hide();
}

void TAssetPicturePage::FitContents(const QWidget* image) { ui->ScrollContents->resize(image->size()); }

void TAssetPicturePage::ZoomTo(float factor)
{
    // Image1 was sized to the image in ShowPicture, so this is the natural size. For example,
    // 400×300 at 1.2 gives 480×360.
    const QSize natural = ui->Image1->size();
    const int width = int(std::nearbyint(double(natural.width()) * double(factor)));
    const int height = int(std::nearbyint(double(factor) * double(natural.height())));
    QPixmap zoomed;
    // A factor of 0 gives 0×0. Image2 then gets an empty pixmap and a zero size.
    if (width > 0 && height > 0) {
        zoomed = QPixmap(width, height);
        zoomed.fill(Qt::white);
        QPainter painter(&zoomed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(zoomed.rect(), ui->Image1->pixmap());
    }
    ui->Image2->setPixmap(zoomed);
    ui->Image2->resize(width, height);
    ui->Image2->raise();
    ui->Image2->show();
    ui->Image1->hide();
    FitContents(ui->Image2);
}

void TAssetPicturePage::actBigExecute()
{
    // Each press adds 0.1 to the factor, with no upper limit.
    ZoomFactor = float(ZoomFactor + 0.1);
    ZoomTo(ZoomFactor);
}

void TAssetPicturePage::actSmallExecute()
{
    ZoomFactor = float(ZoomFactor - 0.1);
    // The factor never goes below 0.
    if (ZoomFactor < 0) ZoomFactor = 0;
    ZoomTo(ZoomFactor);
}

void TAssetPicturePage::actYuanShiExecute()
{
    // Image1 still holds the unscaled picture, so it is shown again without re-reading the file.
    ZoomFactor = 1.0f;
    ui->Image2->hide();
    ui->Image2->clear();
    ui->Image1->raise();
    ui->Image1->show();
    FitContents(ui->Image1);
}

// ---- adding

void TAssetPicturePage::actNewExecute()
{
    // The refusal is checked before the file chooser opens.
    if (const QString refusal = CodeRefusal(); !refusal.isEmpty()) {
        ShowMsg(refusal, 0);
        return;
    }
    const QStringList files = CurrentPrompts().OpenFileNames(QStringLiteral("添加图片:"), QString(), OpenFilter());
    if (files.isEmpty()) return;
    const QString code = Code();
    // The code is checked only after files are chosen. An empty code means the asset's code has
    // not been entered yet.
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("请先增加资产信息，再添加图片！"), 0);
        return;
    }
    if (!CodeCanNameFolder(code)) return;
    // Claim runs before the first file or row is written, and it throws when the card's record
    // cannot be written.
    if (writes_) writes_->Claim(code);
    AddPictures(files, code);
}

void TAssetPicturePage::AddPictures(const QStringList& files, const QString& code)
{
    // The wait window belongs to the unique_ptr and is freed when this method returns.
    auto wait = std::make_unique<TAviForm>(window());
    wait->setWindowTitle(QStringLiteral("正在添加图片,请等待..."));
    wait->Label1->clear();
    wait->Label1->show();
    wait->Button1->setEnabled(true);
    wait->Cancelled = false;
    wait->SetActive(true);
    wait->show();
    HourGlass hourGlass;
    try {
        for (const QString& file : files) {
            // The wait window's cancel button is pressed between two files.
            QApplication::processEvents();
            wait->show();
            if (wait->Cancelled) break;
            AddPicture(file, code, wait.get());
        }
    } catch (...) {
        wait->close();
        LoadPictureTree();
        throw;
    }
    wait->close();
    LoadPictureTree();
}

void TAssetPicturePage::AddPicture(const QString& file, const QString& code, TAviForm* wait)
{
    const QString name = QFileInfo(file).fileName();
    wait->Label1->setText(name);
    // The source is read before the folder is made, so an unreadable file leaves nothing behind.
    const QByteArray buffer = ReadFile(file);
    const QString ext = Extension(name);
    const QString folder = PathHelper::Resolve(DM->AppPath, QStringLiteral("Images\\") + code);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("无法创建文件夹“%1”").arg(QDir::toNativeSeparators(folder)).toStdString());
    const QString target = folder + u'/' + name;
    // A file already in the folder is never reported with PictureFileAdded, so DiscardUnsaved
    // never removes it.
    if (QFileInfo::exists(target)) {
        wait->hide();
        if (ShowMsg(QStringLiteral("编号为【") + code + QStringLiteral("】的资产已存在名称为【") + name +
                        QStringLiteral("】的图片，是否要覆盖原先图片？"),
                    1)) {
            // The overwrite writes no row, so nothing else would stop it on a database that takes
            // no changes.
            DM->AdoConn.RequireWritable();
            SafeFile::Write(target, buffer);
        }
        // A picture lying in the folder without its row gets the row now; never a second one.
        if (!PictureRowExists(code, name)) InsertPictureRow(code, ext, name);
        return;
    }
    // A new file is written first and reported only after its row exists.
    SafeFile::Write(target, buffer);
    // After a failure ExecSQL has shown its box; the file created for the row goes again.
    if (!InsertPictureRow(code, ext, name)) {
        QFile::remove(target);
        return;
    }
    if (writes_) writes_->PictureFileAdded(code, name);
}

bool TAssetPicturePage::InsertPictureRow(const QString& code, const QString& ext, const QString& name)
{
    // The code and path are trimmed like every zcCode literal. The extension and name are kept
    // exactly, because they name the file.
    if (!ExecSQL(QStringLiteral("Insert into zcImage(zcCode,Ext,ImgName,ImgPath)  Select ") + SqlText::QuotedTrimmed(code) + u',' +
                 QuotedName(ext) + u',' + QuotedName(name) + u',' + SqlText::QuotedTrimmed(QStringLiteral("Images\\") + code)))
        return false;
    // The new row's ID is recorded so that OwnRows and DiscardUnsaved cover it.
    if (writes_) writes_->RowWritten(QStringLiteral("zcImage"), DM->AdoConn.LastInsertRowId());
    return true;
}

bool TAssetPicturePage::PictureRowExists(const QString& code, const QString& name) const
{
    // File names on this disk differ by letter case, so the name is compared exactly.
    return RecordExists(QStringLiteral("select ID from zcImage where zcCode=") + SqlText::QuotedTrimmed(code) +
                        QStringLiteral(" and ImgName=") + QuotedName(name) + QStringLiteral(" collate binary"));
}

// ---- deleting, renaming, saving a copy

namespace {
// The row and the file go as one unit, committed only once the file is gone: a database that
// refuses the delete keeps the picture whole, and so does a file that cannot be removed. A file
// that has gone already is no reason to keep the row, or it would stay for good. Returns 0 or the
// errno of the removal (the row is kept then); a failure of the database throws.
int DeletePictureRowAndFile(qint64 id, const QString& file)
{
    // The delete and the file removal share one transaction, and it is committed only after the
    // file is gone.
    Transaction unit(DM->AdoConn, Connection::Lock::Immediate);
    DM->AdoConn.Execute(QStringLiteral("Delete From zcImage where ID = ") + SqlText::Integer(id));
    if (const int error = SafeFile::Remove(file)) return error;  // undone as the unit ends
    unit.Commit();
    return 0;
}
}  // namespace

void TAssetPicturePage::actDeleteExecute()
{
    QTreeWidgetItem* node = FocusedPicture();
    if (!node) return;
    const QString name = NodeText(node, "colImgName");
    if (!ShowMsg(QStringLiteral("确定要删除名称为【") + name + QStringLiteral("】的图片吗？"), 1)) return;
    const QString file = PictureFile(node);
    int error = 0;
    try {
        HourGlass hourGlass;
        // The ID comes from the node's colID text.
        error = DeletePictureRowAndFile(NodeText(node, "colID").toLongLong(), file);
    } catch (const std::exception& e) {
        // A database failure leaves the node and the file in place.
        ShowSqlFailure(QString::fromUtf8(e.what()));
        return;
    }
    // The removal failed and the row was rolled back, so the node stays and the message gives the
    // path and reason.
    if (error) {
        ShowMsg(QStringLiteral("无法删除图片文件“%1”：%2，图片【%3】未删除。")
                    .arg(QDir::toNativeSeparators(file), SafeFile::Reason(error), name),
                2);
        return;
    }
    delete node;  // the focus moves on, and the picture area follows it
    ShowMsg(QStringLiteral("图片【") + name + QStringLiteral("】删除成功！"), 0);
}

void TAssetPicturePage::actModifyExecute()
{
    QTreeWidgetItem* node = FocusedPicture();
    if (!node) return;
    QString typed;
    // Cancelling the prompt changes nothing.
    if (!CurrentPrompts().InputText(QStringLiteral("重命名图片名称"), QStringLiteral("新名称:   "), typed)) return;
    try {
        RenamePicture(node, typed);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), 0);
    }
}

void TAssetPicturePage::RenamePicture(QTreeWidgetItem* node, const QString& typed)
{
    // The name must still contain something after control characters are trimmed, and it must be a
    // plain file name.
    if (PlainText::TrimControls(typed).isEmpty() || !PathHelper::IsPlainName(typed)) {
        ShowMsg(QStringLiteral("新名称不能为空，也不能含有“/”、“\\”或控制字符！"), 0);
        return;
    }
    // The stored extension is kept. Typing "front" for a ".jpg" picture gives "front.jpg".
    const QString newName = typed + NodeText(node, "colExt");
    const QString oldFile = PictureFile(node);
    // The file stays in its folder and only its name changes.
    const QString newFile = QFileInfo(oldFile).absolutePath() + u'/' + newName;
    // A name already used in the folder, or a file that has gone: nothing changes.
    if (!QFile::rename(oldFile, newFile)) return;
    if (!ExecSQL(QStringLiteral("update zcImage Set ImgName = ") + QuotedName(newName) + QStringLiteral(" where ID=") +
                 NodeText(node, "colID"))) {
        QFile::rename(newFile, oldFile);  // the file keeps the name its row still gives
        return;
    }
    // The node still shows the old name here, which PictureFileRenamed needs to find the noted
    // file. The node takes the new name only afterwards.
    if (writes_) writes_->PictureFileRenamed(NodeText(node, "colzcCode"), NodeText(node, "colImgName"), newName);
    ui->cxTreeList1->SetNodeText(node, QStringLiteral("colImgName"), newName);
    ShowMsg(QStringLiteral("图片更名成功！"), 0);
}

void TAssetPicturePage::btnSaveAsClick()
{
    QTreeWidgetItem* node = FocusedPicture();
    if (!node) return;
    const QString ext = NodeText(node, "colExt");
    // For ".png" the filter reads "*.png (*.png)" and the default suffix is "png".
    const QString filter = u'*' + ext + QStringLiteral(" (*") + ext + u')';
    const QString chosen = CurrentPrompts().SaveFileName(QStringLiteral("图片另存为:"), QString(), filter, ext.mid(1));
    if (chosen.isEmpty()) return;
    // "copy" becomes "copy.png", while "copy.PNG" is kept as typed.
    const QString target = chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
    // The chooser asked about the name it was given; the name written is asked about here.
    if (target != chosen && QFileInfo::exists(target) &&
        !ShowMsg(QStringLiteral("文件【") + QFileInfo(target).fileName() + QStringLiteral("】已存在，是否要覆盖？"), 1))
        return;
    // The stored picture is read whole and written through SafeFile. An unreadable source throws
    // before the target is touched.
    SafeFile::Write(target, ReadFile(PictureFile(node)));
}
