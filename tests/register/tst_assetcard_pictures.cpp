// The asset card's page "资产图片": picture files under "Images/<code>" with their zcImage rows.
#include "TestFiles.h"
#include "register/uAddasset.h"
#include "register/uAssetPicturePage.h"
#include "ui_uAddasset.h"
#include "ui_uAssetPicturePage.h"
#include "core/AviUnit.h"
#include "platform/widgets/TreeList.h"
#include "FileSizeLimit.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/db/Connection.h"
#include <sqlite3.h>
#include <QScopeGuard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {


// Creates the parent folders first, so paths under folders that do not exist yet can be written; a
// failed QVERIFY here only leaves this helper, though the test is still marked failed.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Picture files to add: a.jpg and d.jpg of 200 x 100, c.BMP of 30 x 20, b.jpeg (a JPEG under
// the longer extension), e.png and f.jpg (a PNG under the JPEG extension) of 40 x 10 and
// broken.jpg (no picture at all).
struct SourceFiles {
    // QTemporaryDir removes its files when destroyed, and init/cleanup rebuild SourceFiles for
    // each test, so every test starts from fresh copies.
    QTemporaryDir dir;
    SourceFiles()
    {
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        // a.jpg and d.jpg have the same size but different colours, so their bytes differ and an
        // overwrite can be detected by comparing contents.
        wide.save(Path("a.jpg"), "JPG");
        wide.fill(Qt::blue);
        wide.save(Path("d.jpg"), "JPG");
        // b.jpeg holds the same picture as d.jpg under the longer extension.
        wide.save(Path("b.jpeg"), "JPG");
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(Qt::red);
        small.save(Path("c.BMP"), "BMP");
        // These bytes are no image at all, to check the display of a file that cannot be decoded.
        WriteBytes(Path("broken.jpg"), "no picture here");
        QImage flat(40, 10, QImage::Format_RGB32);
        flat.fill(Qt::yellow);
        flat.save(Path("e.png"), "PNG");
        // f.jpg holds PNG data under a JPEG name, so a correct display must go by the contents,
        // not the extension.
        flat.save(Path("f.jpg"), "PNG");
    }
    // Joins the temporary folder and the bare file name with '/'.
    QString Path(const char* name) const { return dir.path() + u'/' + QString::fromLatin1(name); }
};

// Opens a card on the picture page; members are initialised in declaration order, which the
// initialiser list relies on: form first, then its ui, then the page taken from cxTabSheet4, then
// that page's ui.
struct Card {
    std::unique_ptr<TAddasset> form;
    Ui::TAddasset* ui;
    TAssetPicturePage* page;
    Ui::TAssetPicturePage* pageUi;
    // A null code keeps the code the card proposes.
    explicit Card(const QString& code = QStringLiteral("00007"), int mode = 0, int id = 0)
        : form(std::make_unique<TAddasset>(mode, id)), ui(form->Form()), page(ui->cxTabSheet4), pageUi(page->Form())
    {
        // The code is set after FormShow, so it replaces the code the card proposed; a null code
        // leaves that proposed code in place.
        form->FormShow();
        form->show();
        if (!code.isNull()) ui->edtCode->setText(code);
        ui->cxPageControl1->setCurrentWidget(ui->cxTabSheet4);
    }
    TreeList* Tree() const { return pageUi->cxTreeList1; }
    // The tree has a single top-level item, titled 所有图片, and each picture is one of its children.
    QTreeWidgetItem* Root() const { return Tree()->topLevelItem(0); }
    QStringList Names() const
    {
        QStringList names;
        // Names are read from the colImgName column in child order, so tests can check both
        // membership and order.
        for (int i = 0; i < Root()->childCount(); ++i) names << Tree()->NodeText(Root()->child(i), QStringLiteral("colImgName"));
        return names;
    }
    // Returns null when no child has the name, so Focus on an unknown name clears the current
    // item.
    QTreeWidgetItem* Node(const QString& name) const
    {
        for (int i = 0; i < Root()->childCount(); ++i)
            if (Tree()->NodeText(Root()->child(i), QStringLiteral("colImgName")) == name) return Root()->child(i);
        return nullptr;
    }
    void Focus(const QString& name) { Tree()->setCurrentItem(Node(name)); }
    // The file list is queued as the next chooser answer before the action runs, because actNew
    // asks for its files through the prompts.
    void Add(ScriptedPrompts& prompts, const QStringList& files)
    {
        prompts.choices.push_back(files);
        page->actNew->trigger();
    }
    // Gives the pixmap size of a visible label and an invalid QSize for a hidden one, so one
    // comparison tells both which view shows and at what size.
    QSize Shown(const QLabel* image) const { return image->isVisible() ? image->pixmap().size() : QSize(); }
};

}  // namespace

class TestAssetCardPictures : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<SourceFiles> files;

    // Flattens every zcImage row into code|ext|name|path and joins the rows with ';', so one
    // string comparison checks the whole table; the stored path uses a backslash.
    QString Rows() { return folder->Scalar(QStringLiteral("select group_concat(zcCode||'|'||Ext||'|'||ImgName||'|'||ImgPath, ';') from zcImage")); }

private slots:
    void init()
    {
        folder = std::make_unique<TestAppFolder>();
        files = std::make_unique<SourceFiles>();
    }
    void cleanup()
    {
        files.reset();
        folder.reset();
    }

    // Checks the stored copy byte for byte, its single row, the root caption and the expanded
    // root, and that nothing was asked.
    void addingAPictureStoresItsFileAndItsRow()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        QCOMPARE(ReadFile(folder->File(QStringLiteral("Images/00007/a.jpg"))), ReadFile(files->Path("a.jpg")));
        QCOMPARE(Rows(), QStringLiteral("00007|.jpg|a.jpg|Images\\00007"));
        QCOMPARE(card.Tree()->NodeText(card.Root(), QStringLiteral("colImgName")), QStringLiteral("所有图片"));
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});
        QVERIFY(card.Root()->isExpanded());
        QVERIFY(!card.form->findChild<TAviForm*>());  // the wait window lived only while adding
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // Order and extension letter case are kept as chosen, e.g. ".BMP" stays in capitals; a second
    // card on 00008 must not list 00007's pictures.
    void addingSeveralPicturesKeepsTheirOrder()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("d.jpg"), files->Path("c.BMP"), files->Path("a.jpg")});
        QCOMPARE(card.Names(), (QStringList{"d.jpg", "c.BMP", "a.jpg"}));
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(Ext) from zcImage")), QStringLiteral(".jpg,.BMP,.jpg"));
        Card other(QStringLiteral("00008"));
        QCOMPARE(other.Names(), QStringList());
    }

    void addingAnExistingNameAsksBeforeOverwriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("ok") << int(Prompts::Ok) << true;
        QTest::newRow("cancel") << int(Prompts::Cancel) << false;
    }

    void addingAnExistingNameAsksBeforeOverwriting()
    {
        QFETCH(int, answer);
        QFETCH(bool, overwritten);
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        // The source a.jpg is replaced by d.jpg's contents, so whether the stored file was
        // overwritten shows in its bytes.
        QFile::remove(files->Path("a.jpg"));
        QVERIFY(QFile::copy(files->Path("d.jpg"), files->Path("a.jpg")));
        prompts.answers.push_back(Prompts::Button(answer));
        card.Add(prompts, {files->Path("a.jpg")});
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("编号为【00007】的资产已存在名称为【a.jpg】的图片，是否要覆盖原先图片？")});
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("确认"));
        QCOMPARE(ReadFile(folder->File(QStringLiteral("Images/00007/a.jpg"))) == ReadFile(files->Path("d.jpg")), overwritten);
        // Whatever the answer, the table still has one row: the overwrite never adds a duplicate
        // row.
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from zcImage")), QStringLiteral("1"));
    }

    // The file is placed before the card exists, so the tree, built from rows, starts empty even
    // though the file is on disk.
    void aFileLyingThereWithoutItsRowGetsItsRow()
    {
        WriteBytes(folder->File(QStringLiteral("Images/00007/a.jpg")), ReadFile(files->Path("d.jpg")));
        ScriptedPrompts prompts;
        Card card;
        QCOMPARE(card.Names(), QStringList());
        card.Add(prompts, {files->Path("a.jpg")});
        // Adding over the lone file shows exactly one message, and the file then gets its row and
        // its node.
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(Rows(), QStringLiteral("00007|.jpg|a.jpg|Images\\00007"));
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});
    }

    // A zero-interval timer fires on each pass of the event loop, including the wait window's, and
    // clicks its cancel button once that window shows d.jpg.
    void cancelInTheWaitWindowStopsAfterTheCurrentFile()
    {
        ScriptedPrompts prompts;
        Card card;
        QString captionSeen;
        QTimer cancelAfterFirst;
        cancelAfterFirst.setInterval(0);
        connect(&cancelAfterFirst, &QTimer::timeout, this, [&] {
            auto* wait = card.form->findChild<TAviForm*>();
            if (!wait) return;
            captionSeen = wait->windowTitle();
            if (wait->Label1->text() == u"d.jpg") wait->Button1->click();
        });
        cancelAfterFirst.start();
        card.Add(prompts, {files->Path("d.jpg"), files->Path("c.BMP"), files->Path("a.jpg")});
        // Stopped before the checks, so the timer cannot fire again during them.
        cancelAfterFirst.stop();
        QCOMPARE(captionSeen, QStringLiteral("正在添加图片,请等待..."));
        // Cancel lets the file in progress finish and stops the rest, so only d.jpg has a node, a
        // row and a file.
        QCOMPARE(card.Names(), QStringList{QStringLiteral("d.jpg")});
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from zcImage")), QStringLiteral("1"));
        QVERIFY(!QFile::exists(folder->File(QStringLiteral("Images/00007/c.BMP"))));
    }

    // A blank code, a bare "..", and a code that climbs out of Images must all be refused before
    // anything is written.
    void addingNeedsACodeThatCanNameAFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << "  " << "请先增加资产信息，再添加图片！";
        QTest::newRow("dot dot") << ".." << "资产编号【..】不能作为图片文件夹的名称：编号不能是“.”或“..”，也不能含有“/”、“\\”或控制字符！";
        QTest::newRow("path") << "../../x" << "资产编号【../../x】不能作为图片文件夹的名称：编号不能是“.”或“..”，也不能含有“/”、“\\”或控制字符！";
    }

    void addingNeedsACodeThatCanNameAFolder()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Card card(code);
        card.Add(prompts, {files->Path("a.jpg")});
        QCOMPARE(prompts.Texts(), QStringList{message});
        // Nothing may appear under Images, and the application folder must keep exactly its four
        // folders.
        QCOMPARE(QDir(folder->File(QStringLiteral("Images"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QCOMPARE(QDir(folder->Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"BakDB", "Config", "Images", "Report"}));
        // cleanPath resolves the ".." parts, so this checks the very place outside Images that an
        // unrefused code would have written to.
        QVERIFY(!QFileInfo::exists(QDir::cleanPath(folder->File(QStringLiteral("Images/") + code + QStringLiteral("/a.jpg")))));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from zcImage")), QStringLiteral("0"));
    }

    void aCancelledChooserDoesNothing()
    {
        ScriptedPrompts prompts;
        // Keeps the proposed code; with no choice queued the chooser returns nothing, and no
        // message may follow.
        Card card{QString()};
        card.page->actNew->trigger();
        QCOMPARE(prompts.Texts(), QStringList());
    }

    void picturesAreShownByTheirContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");  // empty: both picture views cleared
        QTest::newRow("jpg") << "a.jpg" << QSize(200, 100);
        QTest::newRow("BMP") << "c.BMP" << QSize(30, 20);
        QTest::newRow("jpeg") << "b.jpeg" << QSize(200, 100);
        QTest::newRow("png") << "e.png" << QSize(40, 10);
        QTest::newRow("png under .jpg") << "f.jpg" << QSize(40, 10);
        QTest::newRow("not a picture") << "broken.jpg" << QSize();
    }

    void picturesAreShownByTheirContent()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);
        ScriptedPrompts prompts;
        Card card;
        // Path takes a const char*, hence the qPrintable conversion.
        card.Add(prompts, {files->Path("d.jpg"), files->Path(qPrintable(name))});
        card.Focus(QStringLiteral("d.jpg"));
        // Zooming d.jpg one step gives Image2 at 220 x 110 (200 x 100 times 1.1); the following
        // Focus must hide Image2 again and show the next picture at its natural size in Image1.
        card.page->actBig->trigger();
        QCOMPARE(card.Shown(card.pageUi->Image2), QSize(220, 110));
        card.Focus(name);
        QCOMPARE(card.Shown(card.pageUi->Image1), shown);
        QVERIFY(card.pageUi->Image2->isHidden());
        // For a file that is not a picture, Image1 must also hold no pixmap, so nothing from d.jpg
        // is left showing.
        if (!shown.isValid()) QVERIFY(card.pageUi->Image1->pixmap().isNull());
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // The chooser is Qt's own file dialog: its types show their texts as written, and each lists
    // its pictures whatever the letter case of their extensions.
    void theAddChooserListsPicturesInAnyCase_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("All") << 0 << QStringList{"a.jpg", "b.Jpg", "c.JPEG", "d.Png", "e.bMp"};
        QTest::newRow("JPEG") << 1 << QStringList{"a.jpg", "b.Jpg", "c.JPEG"};
        QTest::newRow("PNG") << 2 << QStringList{"d.Png"};
        QTest::newRow("Bitmaps") << 3 << QStringList{"e.bMp"};
    }
    void theAddChooserListsPicturesInAnyCase()
    {
        QFETCH(int, type);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        // f.txt and g.jpg.txt must never be listed: only the last extension counts.
        for (const char* name : {"a.jpg", "b.Jpg", "c.JPEG", "d.Png", "e.bMp", "f.txt", "g.jpg.txt"})
            WriteBytes(dir.path() + u'/' + QLatin1String(name), "x");
        Card card;  // the program's own prompts: a real file dialog
        QStringList types, names;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            // "fileTypeCombo" and "treeView" are the object names of the widgets inside Qt's own
            // file dialog.
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; i < combo->count(); ++i) types << combo->itemText(i);
            combo->setCurrentIndex(type);
            // setCurrentIndex does not emit activated, so the signal is sent by hand to make the
            // dialog apply the filter as a user's choice would.
            emit combo->activated(type);
            dialog->setDirectory(dir.path());
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            const auto listedNow = [&] {
                QStringList now;
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    now << view->model()->index(row, 0, view->rootIndex()).data().toString();
                return now;
            };
            // QTRY_COMPARE polls because the dialog's file model fills its rows asynchronously.
            QTRY_COMPARE(listedNow(), listed);
            names = listedNow();
            dialog->reject();
        });
        card.page->actNew->trigger();
        // The filter captions are compared exactly as the dialog shows them.
        QCOMPARE(types, (QStringList{"All (*.jpg;*.bmp)", "JPEG Image File (*.jpg)", "PNG Image File (*.png)", "Bitmaps (*.bmp)"}));
        QCOMPARE(names, listed);
        QCOMPARE(card.Names(), QStringList());  // cancelled: nothing added
    }

    void aMissingFileIsSaidAndClearsThePicture()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("d.jpg"), files->Path("a.jpg")});
        QFile::remove(folder->File(QStringLiteral("Images/00007/a.jpg")));
        // Focusing d.jpg first makes the move to a.jpg a real change of the current item, which is
        // what loads a picture.
        card.Focus(QStringLiteral("d.jpg"));
        card.Focus(QStringLiteral("a.jpg"));
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("没有此图片文件！")});
        QVERIFY(card.pageUi->Image1->pixmap().isNull());
        QVERIFY(card.pageUi->Image2->isHidden());
        // Selecting the root must leave the picture view empty too.
        card.Tree()->setCurrentItem(card.Root());
        QVERIFY(card.pageUi->Image1->pixmap().isNull());
    }

    // Walks the zoom factor by steps of 0.1 from 1.0 and checks the picture size at each stage
    // against the 200 x 100 original.
    void zoomStepsByATenthOfTheNaturalSize()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        QCOMPARE(card.page->ZoomFactor, 1.0f);
        card.page->actBig->trigger();
        card.page->actBig->trigger();
        // Two steps up give 1.2, so 200 x 100 shows at 240 x 120 in Image2, while Image1 is
        // hidden.
        QCOMPARE(card.Shown(card.pageUi->Image2), QSize(240, 120));
        QVERIFY(card.pageUi->Image1->isHidden());
        // The natural-size action returns to Image1 at 200 x 100 and hides Image2.
        card.page->actYuanShi->trigger();
        QCOMPARE(card.Shown(card.pageUi->Image1), QSize(200, 100));
        QVERIFY(card.pageUi->Image2->isHidden());
        for (int step = 0; step < 9; ++step) card.page->actSmall->trigger();
        // Nine steps down from 1.0 leave 0.1, so the picture shows at 20 x 10.
        QCOMPARE(card.Shown(card.pageUi->Image2), QSize(20, 10));
        card.page->actSmall->trigger();  // single precision: the tenth step falls just below 0
        // The result below zero is clamped to exactly 0, giving a zero-sized view; a further step
        // down stays at 0, and one step up returns to 0.1 and 20 x 10.
        QCOMPARE(card.page->ZoomFactor, 0.0f);
        QCOMPARE(card.pageUi->Image2->size(), QSize(0, 0));
        card.page->actSmall->trigger();
        QCOMPARE(card.page->ZoomFactor, 0.0f);
        card.page->actBig->trigger();
        QCOMPARE(card.Shown(card.pageUi->Image2), QSize(20, 10));
    }

    void renameChangesFileRowAndNode()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        // The typed name has no extension; the stored one keeps ".jpg", giving front.jpg.
        prompts.choices.push_back(QStringLiteral("front"));
        card.page->actModify->trigger();
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("图片更名成功！")});
        QVERIFY(QFile::exists(folder->File(QStringLiteral("Images/00007/front.jpg"))));
        QVERIFY(!QFile::exists(folder->File(QStringLiteral("Images/00007/a.jpg"))));
        QCOMPARE(folder->Scalar(QStringLiteral("select ImgName from zcImage")), QStringLiteral("front.jpg"));
        QCOMPARE(card.Names(), QStringList{QStringLiteral("front.jpg")});
    }

    void renameRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("新名称不能为空，也不能含有“/”、“\\”或控制字符！");
        // "d" becomes d.jpg, which is already taken, so the rename is dropped without any message;
        // the other rows are refused with the one text.
        QTest::newRow("name in use") << "d" << "";
        QTest::newRow("empty") << "" << refused;
        QTest::newRow("blanks") << "   " << refused;
        QTest::newRow("path") << "../x" << refused;
        QTest::newRow("dot dot") << ".." << refused;
        QTest::newRow("backslash") << "x\\y" << refused;
    }

    void renameRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        prompts.choices.push_back(typed);
        card.page->actModify->trigger();
        QCOMPARE(prompts.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // For every refusal, both files, both rows and both nodes stay exactly as they were.
        QCOMPARE(ReadFile(folder->File(QStringLiteral("Images/00007/a.jpg"))), ReadFile(files->Path("a.jpg")));
        QCOMPARE(ReadFile(folder->File(QStringLiteral("Images/00007/d.jpg"))), ReadFile(files->Path("d.jpg")));
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(ImgName) from zcImage")), QStringLiteral("a.jpg,d.jpg"));
        QCOMPARE(card.Names(), (QStringList{"a.jpg", "d.jpg"}));
    }

    void aRenameTheRowRefusesIsUndoneOnDisk()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        // 60 characters, longer than the ImgName column, so the file rename succeeds first and the
        // row update then fails.
        prompts.choices.push_back(QString(60, u'x'));  // longer than the row's column
        card.page->actModify->trigger();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.LastText().startsWith(QStringLiteral("SQL 提交错误！")));
        QVERIFY(QFile::exists(folder->File(QStringLiteral("Images/00007/a.jpg"))));
        // The renamed file was put back: only a.jpg is in the folder.
        QCOMPARE(QDir(folder->File(QStringLiteral("Images/00007"))).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});
    }

    void saveACopy_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // -1 means no answer is queued, because the program itself asks nothing in that case.
        QTest::addColumn<int>("answer");  // to the question about the name written, when it is asked
        QTest::addColumn<bool>("replaced");
        // Without an extension the chooser's default suffix makes x.jpg, a name the chooser never
        // asked about, so the program asks itself and the answer decides the replacement.
        QTest::newRow("without extension, replace") << "x" << "x.jpg" << int(Prompts::Ok) << true;
        QTest::newRow("without extension, keep") << "x" << "x.jpg" << int(Prompts::Cancel) << false;
        // The chooser itself asked about these names.
        QTest::newRow("with extension") << "x.jpg" << "x.jpg" << -1 << true;
        QTest::newRow("extension in capitals") << "x.JPG" << "x.JPG" << -1 << true;
    }

    void saveACopy()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir target;
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        // A file of the final name is already there, so every case meets an existing file.
        WriteBytes(target.path() + u'/' + written, "older file of that name");
        // Clears what the Add recorded, so only the save's prompts and choosers are counted.
        prompts.Reset();
        prompts.choices.push_back(target.path() + u'/' + chosen);
        if (answer >= 0) prompts.answers.push_back(Prompts::Button(answer));
        // The save button is found by object name inside the dock control and clicked as a user
        // would.
        card.pageUi->dxBarDockControl1->findChild<QToolButton*>(QStringLiteral("btnSaveAs"))->click();
        QCOMPARE(prompts.choosers.size(), 1);
        QCOMPARE(prompts.choosers[0].caption, QStringLiteral("图片另存为:"));
        QCOMPARE(prompts.choosers[0].filter, QStringLiteral("*.jpg (*.jpg)"));
        QCOMPARE(prompts.choosers[0].defaultSuffix, QStringLiteral("jpg"));
        QCOMPARE(prompts.Texts(), answer >= 0 ? QStringList{QStringLiteral("文件【x.jpg】已存在，是否要覆盖？")} : QStringList());
        // Only one file is left in the target folder: no second copy under another name.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(ReadFile(target.path() + u'/' + written) == ReadFile(files->Path("a.jpg")), replaced);
    }

    // On a full disk the old picture stays whole, nothing is left beside it, and the message
    // names the file with a reason the clerk can read.
    void replacingAPictureOnAFullDiskKeepsTheOldOne()
    {
        // Each pixel gets a different value, so the PNG compresses poorly and stays larger than
        // the file-size limit set below.
        QImage noise(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, uint(x * 7919 + y * 104729) * 2654435761u);
        const QString big = files->dir.path() + QStringLiteral("/big/a.jpg");
        QDir().mkpath(QFileInfo(big).absolutePath());
        QVERIFY(noise.save(big, "PNG"));
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        const QString stored = folder->File(QStringLiteral("Images/00007/a.jpg"));
        const QByteArray before = ReadFile(stored);
        prompts.Reset();
        // Ok answers the overwrite question, so the write is actually attempted.
        prompts.answers.push_back(Prompts::Ok);
        {
            // The limit is scoped, so it is lifted again before the checks read files.
            FileSizeLimit full(8192);
            card.Add(prompts, {big});
        }
        // Two texts appear: the overwrite question, then the failure naming the stored file.
        QCOMPARE(prompts.Texts().size(), 2);
        QCOMPARE(prompts.Texts()[1], QStringLiteral("无法写入文件“%1”：磁盘空间不足，原文件未改变。").arg(stored));
        QCOMPARE(ReadFile(stored), before);
        // No partial or temporary file is left beside the original.
        QCOMPARE(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});
    }

    void saveACopyUnderANewName()
    {
        QTemporaryDir target;
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        card.Focus(QStringLiteral("a.jpg"));
        prompts.choices.push_back(target.path() + QStringLiteral("/x"));
        card.pageUi->dxBarDockControl1->findChild<QToolButton*>(QStringLiteral("btnSaveAs"))->click();
        QCOMPARE(ReadFile(target.path() + QStringLiteral("/x.jpg")), ReadFile(files->Path("a.jpg")));
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // ---- pictures belong to a saved asset only

    void aCardLeftUnsavedTakesItsPicturesAway_data()
    {
        QTest::addColumn<bool>("foreignFile");  // a file lay in the folder before the card
        QTest::newRow("folder of the card") << false;
        QTest::newRow("folder with another file") << true;
    }

    void aCardLeftUnsavedTakesItsPicturesAway()
    {
        QFETCH(bool, foreignFile);
        // A file from before the card is put in its folder, to check that cancel removes only what
        // the card added.
        if (foreignFile) WriteBytes(folder->File(QStringLiteral("Images/00007/keep.jpg")), "was there");
        ScriptedPrompts prompts;
        {
            Card card;
            card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
            card.Focus(QStringLiteral("d.jpg"));
            prompts.choices.push_back(QStringLiteral("front"));
            // The rename is done before cancel, so removal must follow the new name front.jpg as
            // well.
            card.page->actModify->trigger();
            QCOMPARE(card.Names(), (QStringList{"a.jpg", "front.jpg"}));
            // Cancel on an unsaved new card removes its rows, its files and the folder if the
            // card's files were all it held.
            card.ui->btnCancel->click();
        }
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from zcImage")), QStringLiteral("0"));
        // The folder survives only when the foreign file kept it, and then holds that file alone.
        QCOMPARE(QFileInfo::exists(folder->File(QStringLiteral("Images/00007"))), foreignFile);
        if (foreignFile)
            QCOMPARE(QDir(folder->File(QStringLiteral("Images/00007"))).entryList(QDir::Files), QStringList{QStringLiteral("keep.jpg")});
        // Images itself is never removed.
        QVERIFY(QFileInfo::exists(folder->File(QStringLiteral("Images"))));
    }

    void aSavedCardKeepsItsPictures()
    {
        ScriptedPrompts prompts;
        {
            Card card;
            card.ui->edtName->setText(QStringLiteral("相机"));
            card.Add(prompts, {files->Path("a.jpg")});
            card.ui->btnOK->click();
            card.ui->btnCancel->click();  // the card stayed open on the next code
        }
        QCOMPARE(Rows(), QStringLiteral("00007|.jpg|a.jpg|Images\\00007"));
        QCOMPARE(ReadFile(folder->File(QStringLiteral("Images/00007/a.jpg"))), ReadFile(files->Path("a.jpg")));
    }

    void aStoredCodeOnANewCardShowsAndAddsNoPictures()
    {
        // An asset already stored under 00007 with one picture row and its file, which a new card
        // on the same code must neither show nor touch.
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcName) values('00007','相机')"),
                      QStringLiteral("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00007','.jpg','a.jpg','Images\\00007')")});
        WriteBytes(folder->File(QStringLiteral("Images/00007/a.jpg")), ReadFile(files->Path("a.jpg")));
        ScriptedPrompts prompts;
        {
            Card card;
            QCOMPARE(card.Names(), QStringList());
            card.Add(prompts, {files->Path("d.jpg")});
            // The add is refused before any chooser opens.
            QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("已存在编号为【00007】的资产！")});
            QVERIFY(prompts.choosers.isEmpty());
            card.ui->btnCancel->click();
        }
        QCOMPARE(Rows(), QStringLiteral("00007|.jpg|a.jpg|Images\\00007"));
        // The stored row and file are still all there after the card closed.
        QCOMPARE(QDir(folder->File(QStringLiteral("Images/00007"))).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
    }

    void aRefusedRowTakesAwayTheFileCreatedForIt()
    {
        // The trigger makes every insert into zcImage fail with the text 拒绝.
        folder->Exec(QStringLiteral("create trigger refuse before insert on zcImage begin select raise(abort,'拒绝'); end"));
        // d.jpg is on disk before the card, so its add goes through the overwrite question.
        WriteBytes(folder->File(QStringLiteral("Images/00007/d.jpg")), "was there");
        ScriptedPrompts prompts;
        Card card;
        // Enough Ok answers are queued for the three prompts shown.
        prompts.answers = {Prompts::Ok, Prompts::Ok, Prompts::Ok};
        card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
        QCOMPARE(prompts.Texts(), (QStringList{QStringLiteral("SQL 提交错误！( 拒绝 )"),
                                               QStringLiteral("编号为【00007】的资产已存在名称为【d.jpg】的图片，是否要覆盖原先图片？"),
                                               QStringLiteral("SQL 提交错误！( 拒绝 )")}));
        // The new file went with its row; the one already there stays.
        QCOMPARE(QDir(folder->File(QStringLiteral("Images/00007"))).entryList(QDir::Files), QStringList{QStringLiteral("d.jpg")});
    }

    void aCodeOfFiftyCharactersHoldsPictures()
    {
        // A code of fifty characters must be usable both as a folder name and in the rows' zcCode
        // and ImgPath.
        const QString code(50, u'码');
        ScriptedPrompts prompts;
        Card card(code);
        card.Add(prompts, {files->Path("a.jpg")});
        QCOMPARE(prompts.Texts(), QStringList());
        QCOMPARE(Rows(), code + QStringLiteral("|.jpg|a.jpg|Images\\") + code);
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});
    }

    void deleteAPicture_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileGone");  // the file vanished before the delete
        QTest::addColumn<bool>("deleted");
        // Rows: confirm, cancel, and confirm after the file has already vanished, where the row
        // must still go.
        QTest::newRow("ok") << int(Prompts::Ok) << false << true;
        QTest::newRow("cancel") << int(Prompts::Cancel) << false << false;
        QTest::newRow("file already gone") << int(Prompts::Ok) << true << true;
    }

    void deleteAPicture()
    {
        QFETCH(int, answer);
        QFETCH(bool, fileGone);
        QFETCH(bool, deleted);
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
        // Deleting with the root selected is ignored without a prompt, because the root is no
        // picture.
        card.Tree()->setCurrentItem(card.Root());
        card.page->actDelete->trigger();  // the root is no picture
        QCOMPARE(prompts.Texts(), QStringList());
        if (fileGone) QFile::remove(folder->File(QStringLiteral("Images/00007/a.jpg")));
        card.Focus(QStringLiteral("a.jpg"));
        prompts.Reset();
        prompts.answers.push_back(Prompts::Button(answer));
        card.page->actDelete->trigger();
        QStringList said{QStringLiteral("确定要删除名称为【a.jpg】的图片吗？")};
        if (deleted) said << QStringLiteral("图片【a.jpg】删除成功！");
        QCOMPARE(prompts.Texts(), said);
        // The file may exist afterwards only when the delete was cancelled and the file had not
        // gone beforehand.
        QCOMPARE(QFile::exists(folder->File(QStringLiteral("Images/00007/a.jpg"))), !deleted && !fileGone);
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(ImgName) from zcImage")), deleted ? QStringLiteral("d.jpg") : QStringLiteral("a.jpg,d.jpg"));
        QCOMPARE(card.Names(), deleted ? QStringList{QStringLiteral("d.jpg")} : (QStringList{"a.jpg", "d.jpg"}));
    }

    // A file that cannot be removed keeps its picture: the row stays, the card still lists it,
    // and the clerk learns which file and why, never that it was deleted.
    void aPictureWhoseFileCannotGoStays()
    {
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
        const QString stored = folder->File(QStringLiteral("Images/00007/a.jpg"));
        QVERIFY(QFile::remove(stored));
        // A folder now stands at the picture's path, so removing the file fails while the row
        // still exists.
        WriteBytes(stored + QStringLiteral("/inside.txt"), "a folder in the picture's place");
        card.Focus(QStringLiteral("a.jpg"));
        prompts.Reset();
        prompts.answers.push_back(Prompts::Ok);
        card.page->actDelete->trigger();
        QCOMPARE(prompts.Texts(), (QStringList{QStringLiteral("确定要删除名称为【a.jpg】的图片吗？"),
                                               QStringLiteral("无法删除图片文件“%1”：同名的文件夹已存在，图片【a.jpg】未删除。")
                                                   .arg(QDir::toNativeSeparators(stored))}));
        // The failure is shown with the error icon.
        QCOMPARE(prompts.messages[1].icon, Prompts::Error);
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(ImgName) from zcImage")), QStringLiteral("a.jpg,d.jpg"));
        QCOMPARE(card.Names(), (QStringList{"a.jpg", "d.jpg"}));
        QVERIFY(QFileInfo::exists(stored + QStringLiteral("/inside.txt")));
        // No transaction is left open after the failed delete.
        QVERIFY(!DM->AdoConn.InTransaction());
    }

    // Two cards on new assets, as in two copies of the program: neither proposes, shows, adds
    // under or saves the code the other writes under, and what one leaves never becomes the
    // other's asset's.
    void aCodeAnotherCardWritesUnderIsNotThisCardsOwn()
    {
        ScriptedPrompts prompts;
        // Held by a pointer so this card can be cancelled and destroyed halfway through the test.
        auto other = std::make_unique<Card>(QStringLiteral("00001"));
        other->Add(prompts, {files->Path("a.jpg")});
        QCOMPARE(other->Names(), QStringList{QStringLiteral("a.jpg")});
        prompts.Reset();

        // A row no card holds (left by an earlier version) is not this card's either.
        folder->Exec(
            QStringLiteral("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00009','.jpg','old.jpg','Images\\00009')"));
        // With 00001 held by the other card, the proposed code is 00002.
        Card card{QString()};
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00002"));
        card.ui->edtCode->setText(QStringLiteral("00009"));
        // The tree is reloaded by hand after each code change: neither the old 00009 row nor the
        // other card's 00001 pictures may appear.
        card.page->LoadPictureTree();
        QCOMPARE(card.Names(), QStringList());
        card.ui->edtCode->setText(QStringLiteral("00001"));
        card.page->LoadPictureTree();
        QCOMPARE(card.Names(), QStringList());
        const QString held = QStringLiteral("编号为【00001】的资产正在另一个资产卡片中录入，请使用其他编号！");
        // Adding under the held code is refused with one message, and no chooser opens.
        card.Add(prompts, {files->Path("d.jpg")});
        QCOMPARE(prompts.Texts(), QStringList{held});
        QVERIFY(prompts.choosers.isEmpty());
        card.ui->edtName->setText(QStringLiteral("相机"));
        // 确定 is refused with the same message, and no asset is stored.
        card.ui->btnOK->click();
        QCOMPARE(prompts.Texts(), (QStringList{held, held}));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("0"));

        // Cancelling the other card removes its files and folder and frees 00001.
        other->ui->btnCancel->click();
        other.reset();
        QVERIFY(!QFileInfo::exists(folder->File(QStringLiteral("Images/00001"))));
        // The save now succeeds, with none of the other card's rows under 00001 and no file
        // starting with "card-" left in Config.
        card.ui->btnOK->click();
        QCOMPARE(prompts.LastText(), QStringLiteral("增加资产成功！"));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from zcImage where zcCode='00001'")), QStringLiteral("0"));
        QCOMPARE(QDir(folder->File(QStringLiteral("Config"))).entryList({QStringLiteral("card-*")}, QDir::Files), QStringList());
    }

    // At 确定 a new card checks the picture rows it wrote: rows another program removed meanwhile
    // are told, with the folder a sweep moved them to, instead of only the success.
    void aCardWhoseRowsWentSaysSoWhenSaved_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");  // %1: the folder
        QTest::newRow("all there") << ""
                                   << "增加资产成功！";
        QTest::newRow("deleted by another program") << "deleted"
                                                    << "增加资产成功！但本卡片录入的1张图片已不在数据库中，已被其他程序删除。";
        QTest::newRow("moved aside by a sweep") << "moved"
                                                << "增加资产成功！但本卡片录入的1张图片已不在数据库中，已被移到文件夹“%1”中。";
    }
    void aCardWhoseRowsWentSaysSoWhenSaved()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg"), files->Path("d.jpg")});
        // The ID of a.jpg's row, which is removed below behind the card's back.
        const QString id = folder->Scalar(QStringLiteral("select ID from zcImage where ImgName='a.jpg'"));
        QString aside;
        if (how == u"moved") {
            // The folder holding a.jpg's row is the one the message must name; an older folder
            // with only an unrelated row ID 999 is there too, so the folder must be chosen by its
            // contents.
            aside = folder->File(QStringLiteral("BakDB/Card-20260101000000"));
            WriteBytes(folder->File(QStringLiteral("BakDB/Card-20250101000000/rows.sql")),
                       "insert into zcImage(ID,zcCode) values(999,'x');\n");
            WriteBytes(aside + QStringLiteral("/rows.sql"), "insert into zcImage(ID,zcCode,Ext,ImgName,ImgPath) values(" +
                                                                id.toUtf8() + ",'00007','.jpg','a.jpg','Images\\00007');\n");
        }
        if (!how.isEmpty()) {
            // A second connection to the same database file deletes the row as another program
            // would.
            Connection other;
            other.Open(folder->File(QStringLiteral("tarvik.mdb")));
            other.Execute(QStringLiteral("delete from zcImage where ID=") + id);
        }
        prompts.Reset();
        card.ui->edtName->setText(QStringLiteral("相机"));
        card.ui->btnOK->click();
        // %1 is replaced by the native form of the folder; in the other rows aside is empty and
        // the message has no %1.
        QCOMPARE(prompts.Texts(), QStringList{QString(message).replace(QStringLiteral("%1"), QDir::toNativeSeparators(aside))});
        // After the save, only d.jpg is joined to the stored asset when a.jpg's row was removed.
        QCOMPARE(folder->Scalar(QStringLiteral(
                     "select group_concat(a.zcCode||':'||i.ImgName) from Asset a join zcImage i on i.zcCode=a.zcCode")),
                 how.isEmpty() ? QStringLiteral("00007:a.jpg,00007:d.jpg") : QStringLiteral("00007:d.jpg"));
    }

    // On a database that takes no change, a card that wrote nothing writes nothing as it closes.
    void aCardThatWroteNothingClosesWithoutAWord_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new asset") << 0;
        QTest::newRow("stored asset") << 1;
    }
    void aCardThatWroteNothingClosesWithoutAWord()
    {
        QFETCH(int, mode);
        folder->Exec(QStringLiteral("insert into Asset(ID,zcCode,zcName) values(1,'00007','相机')"));
        const QString db = folder->File(QStringLiteral("tarvik.mdb"));
        // Write permission is restored however the test ends, so the folder can be removed
        // afterwards.
        const auto writable = qScopeGuard([&] { QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner); });
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        ScriptedPrompts prompts;
        // Reconnects so the connection opens the file as it now is, read-only.
        DM->Connect();
        QVERIFY(DM->AdoConn.ReadOnly());
        // Modify mode keeps the stored code 00007 of asset 1; a new card is given the unused code
        // 00008.
        Card card(mode == 1 ? QString() : QStringLiteral("00008"), mode, 1);
        card.ui->btnCancel->click();
        QCOMPARE(prompts.Texts(), QStringList());
    }

    // A database that takes no change leaves the picture files as they are: the delete keeps the
    // file with its row, and the overwrite of a picture whose row stays is refused at once.
    void aRefusingDatabaseKeepsThePictureFile_data()
    {
        // Each fault makes the database refuse writes, and the message must contain the given
        // reason.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "file"
                                        << "数据库文件是只读的，数据没有保存。";
        QTest::newRow("read-only folder") << "folder"
                                          << "数据库文件是只读的，数据没有保存。";
        QTest::newRow("write lock of another program") << "lock"
                                                       << "数据库正被其他程序使用，请稍后再试。";
    }
    void aRefusingDatabaseKeepsThePictureFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        ScriptedPrompts prompts;
        Card card;
        card.Add(prompts, {files->Path("a.jpg")});
        const QString stored = folder->File(QStringLiteral("Images/00007/a.jpg"));
        const QByteArray before = ReadFile(stored);
        const QString sameName = files->dir.path() + QStringLiteral("/other/a.jpg");
        WriteBytes(sameName, ReadFile(files->Path("d.jpg")));
        const QString db = folder->File(QStringLiteral("tarvik.mdb"));
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(folder->Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        });
        Connection other;
        // The file fault makes the database file itself read-only; the folder fault only denies
        // writing in its folder.
        if (fault == u"file") QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup));
        if (fault == u"folder") QVERIFY(QFile::setPermissions(folder->Path(), QFile::ReadOwner | QFile::ExeOwner));
        if (fault == u"lock") {
            other.Open(db);
            // The other connection holds an exclusive transaction, and a busy timeout of 50
            // milliseconds makes the card's connection give up quickly instead of waiting.
            other.Execute(QStringLiteral("BEGIN EXCLUSIVE"));
            sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        } else {
            // For the two permission faults, the program reconnects and must see a read-only
            // database.
            DM->Connect();
            QVERIFY(DM->AdoConn.ReadOnly());
        }

        card.Focus(QStringLiteral("a.jpg"));
        prompts.Reset();
        prompts.answers.push_back(Prompts::Ok);
        card.page->actDelete->trigger();
        QCOMPARE(prompts.Texts().size(), 2);
        // On failure, QVERIFY2 prints the message that was actually shown.
        QVERIFY2(prompts.Texts()[1].contains(reason), qPrintable(prompts.Texts()[1]));
        QCOMPARE(ReadFile(stored), before);
        QCOMPARE(card.Names(), QStringList{QStringLiteral("a.jpg")});

        // The overwrite is tried only on a read-only connection, where it must be refused at once
        // after the question.
        if (DM->AdoConn.ReadOnly()) {
            prompts.Reset();
            prompts.answers.push_back(Prompts::Ok);
            card.Add(prompts, {sameName});
            QCOMPARE(
                prompts.Texts(),
                (QStringList{QStringLiteral("编号为【00007】的资产已存在名称为【a.jpg】的图片，是否要覆盖原先图片？"), reason}));
            QCOMPARE(ReadFile(stored), before);
            QCOMPARE(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("a.jpg")});
        }
        // Ends the exclusive transaction, so the final query can read the database.
        if (other.Connected()) other.RollbackTrans();
        // In every case the row of a.jpg is still there.
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(ImgName) from zcImage")), QStringLiteral("a.jpg"));
    }
};

QTEST_MAIN(TestAssetCardPictures)
#include "tst_assetcard_pictures.moc"
