// The asset card's page "常规": computations, validation, insert, update, load and the pickers.
#include "TodaySpan.h"
#include "register/uAddasset.h"
#include "ui_uAddasset.h"
#include "basicdata/uAssetType.h"
#include "basicdata/uAddEmployee.h"
#include "ui_uAddEmployee.h"
#include "basicdata/uDepInfo.h"
#include "basicdata/uEmployee.h"
#include "ui_uEmployee.h"
#include "core/uCommon.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/OneLineEdits.h"
#include "platform/widgets/TreeList.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "TypeCharacters.h"
#include "core/uDM.h"
#include "platform/db/Connection.h"
#include <sqlite3.h>
#include <QScopeGuard>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <tuple>

namespace {

// Registers itself through SetMainFunction when built and clears the registration with nullptr
// when destroyed, so the card's calls to the main window reach this object only while it is alive.
// RefreshAssetList is the one call that leaves a trace. The navigation methods do nothing,
// CurrentAssetID answers 0 and FillFieldCombo answers false.
class FakeMainWindow : public IMainFunction {
public:
    FakeMainWindow() { SetMainFunction(this); }
    ~FakeMainWindow() override { SetMainFunction(nullptr); }
    // Counts RefreshAssetList calls. The tests compare it with the number of successful saves: 1
    // after a single insert or update, 2 after two inserts on a card kept open; a refused save
    // adds nothing.
    int refreshes = 0;
    void RefreshAssetList() override { ++refreshes; }
    void FirstAsset() override {}
    void LastAsset() override {}
    void PriorAsset() override {}
    void NextAsset() override {}
    int CurrentAssetID() override { return 0; }
    bool FillFieldCombo(ImageComboBox*) override { return false; }
    void GetSelectedAssetIDs(QStringList&) override {}
    void RebuildTree() override {}
};

// A card as ShowAssetCard prepares it, shown without a modal loop so the test can work on it.
struct Card {
    // Owns the form, so the card is destroyed when the Card leaves its scope. form is declared
    // before ui, and members are built in declaration order, so form exists when the initializer
    // list reads form->Form().
    std::unique_ptr<TAddasset> form;
    Ui::TAddasset* ui;
    explicit Card(int mode = 0, int id = 0) : form(std::make_unique<TAddasset>(mode, id)), ui(form->Form())
    {
        // FormShow runs before show, as ShowAssetCard prepares a card, but show() opens no modal
        // loop, so the test gets control back at once. Tests that need the real modal path call
        // ShowAssetCard and act inside an OnNextModal callback instead.
        form->FormShow();
        form->show();
    }
    // QAbstractButton::click() presses the button without moving the focus.
    // typedDatesAreStoredOrRefused, whose refusal happens when the focus leaves a date box, uses
    // QTest::mouseClick on the button instead.
    void Ok() { ui->btnOK->click(); }
    // The fields a save needs, nothing else touched.
    void FillMandatory(const QString& name = QStringLiteral("办公桌")) { ui->edtName->setText(name); }
};

// Selects everything first so the keystrokes replace the edit's text instead of being added to it.
// The text then arrives as key events, one per character, like a clerk's typing, unlike setText.
// The computation tests use it on the fields whose recomputed neighbours they check.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Builds the query by plain concatenation, so column may be any SQL expression. For example,
// "zcCode||'|'||zcName" yields "A/01|新名". The default ID=1 picks the first asset inserted into the
// fresh folder of each test.
QString Column(TestAppFolder& folder, const QString& column, const QString& where = QStringLiteral("ID=1"))
{
    return folder.Scalar(QStringLiteral("select ") + column + QStringLiteral(" from Asset where ") + where);
}

// Walks every item of the tree in order and returns the first whose colID text equals id. It
// returns nullptr when none matches.
QTreeWidgetItem* NodeWithID(TreeList* tree, const QString& id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->NodeText(*it, QStringLiteral("colID")) == id) return *it;
    return nullptr;
}

// Arms a watch for the next modal window. When the picker opens, the callback selects the node
// with the given ID and double-clicks it to choose it. Callers keep the returned ModalWatch in its
// own block, so each watch ends before the next picker is armed. A failing QVERIFY inside the
// lambda returns only from the lambda.
ModalWatch PickNode(const QString& id)
{
    return OnNextModal([id](QWidget* w) {
        auto* form = qobject_cast<TNodeTreeForm*>(w);
        QVERIFY(form);
        form->cxTreeList1->setCurrentItem(NodeWithID(form->cxTreeList1, id));
        form->cxTreeList1DblClick();
    });
}

// Selects the department node in the employee picker's tree, then focuses row 0 of its grid and
// double-clicks it. The chosen employee is therefore the first one listed for that department.
// With ReferenceRows that is employee 5 under department 2.
ModalWatch PickEmployee(const QString& depID)
{
    return OnNextModal([depID](QWidget* w) {
        auto* form = qobject_cast<TEmployee*>(w);
        QVERIFY(form);
        form->Form()->cxTreeList1->setCurrentItem(NodeWithID(form->Form()->cxTreeList1, depID));
        form->Form()->cxGrid1->FocusRecordRow(0);
        form->tvMainDblClick();
    });
}

// Closes the next modal window by rejecting it, as a clerk closing a picker without choosing. The
// static_cast relies on that window being a QDialog.
ModalWatch CancelNextModal()
{
    return OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
}

// One asset type, one department and one employee, all under parent 1. The type and the department
// both have ID 2, so one PickNode("2") serves both pickers. Employee 5 belongs to department 2, so
// PickEmployee("2") finds that employee at row 0 of the grid.
const char* const ReferenceRows[] = {
    "insert into AssetType(ID,PID,Caption) values(2,1,'电脑')",
    "insert into Dep(ID,PID,Caption) values(2,1,'财务部')",
    "insert into Employee(ID,DepID,EmpName) values(5,2,'张三')",
};

}  // namespace

// Qt Test calls init before and cleanup after every slot, so each test works on a new
// TestAppFolder and no rows carry over. Because of that, the first asset a test inserts gets ID 1,
// which Column's default condition and Card(1, 1) rely on.
class TestAssetCard : public QObject {
    Q_OBJECT
    std::unique_ptr<TestAppFolder> folder;

private slots:
    void init() { folder = std::make_unique<TestAppFolder>(); }
    void cleanup() { folder.reset(); }

    // A new card on an empty database proposes the code 00001. It also shows quantity 1.00, rate
    // 6.00%, 3 years and today's date in both date boxes.
    void newCardStartsWithItsDefaults()
    {
        // The span is taken before the card is built. COMPARE_TODAY can then accept the dates even
        // if midnight passes while the card opens.
        const TodaySpan today;
        Card card;
        QCOMPARE(card.form->windowTitle(), QStringLiteral("增加资产"));
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00001"));
        QCOMPARE(card.ui->edtQuantity->text(), QStringLiteral("1.00"));
        QCOMPARE(card.ui->edtNetRate->text(), QStringLiteral("6.00%"));
        QCOMPARE(card.ui->edtYear->text(), QStringLiteral("3"));
        COMPARE_TODAY(today, card.ui->edtInDate->Date(), 0);
        COMPARE_TODAY(today, card.ui->edtOutDate->Date(), 0);
        QCOMPARE(card.ui->edtOldType->Text(), QStringLiteral("平均年限法"));  // the first method, after the blank item
        QCOMPARE(card.ui->edtSource->ItemText(0), QString());
        // The source list starts with an empty item, and a new card leaves it selected, so its
        // value is a null QVariant rather than an ID.
        QVERIFY(card.ui->edtSource->Value().isNull());
        // A new card shows the keep-open box, ticked. tickedBoxKeepsTheCardOpenWithTheNextCode
        // shows what the tick does on saving.
        QVERIFY(card.ui->cxCheckBox1->isVisible() && card.ui->cxCheckBox1->isChecked());
        QVERIFY(!card.ui->btnNext->isVisible());
        QVERIFY(!card.ui->edtYiZheJiu->isVisible() && !card.ui->lblYiZheJie->isVisible());
        // Neither button is an auto-default button. The keyboard test checks that Return pressed
        // in the form therefore neither saves nor closes it.
        QVERIFY(!card.ui->btnOK->autoDefault() && !card.ui->btnCancel->autoDefault());
    }

    // Shown for real: the name takes the focus in every mode (the code is proposed); a stored
    // asset's code and bar code look read-only and are no Tab stops.
    void opensOnTheNameWithReadOnlyCodesInModify_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new") << 0;
        QTest::newRow("modify") << 1;
        QTest::newRow("copy") << 2;
    }
    // ShowAssetCard runs a modal loop, so every check is made inside the OnNextModal callback,
    // which records what it sees and rejects the dialog so that ShowAssetCard returns. The focus
    // is read only after qWaitForWindowActive, because focus settles once the window is active.
    void opensOnTheNameWithReadOnlyCodesInModify()
    {
        QFETCH(int, mode);
        // Asset 7 exists for the modify and copy rows to load. The new row passes the same ID, and
        // the expected results show it still opens with the code editable.
        folder->Exec(QStringLiteral("insert into Asset(ID,zcCode,zcBarCode,zcName) values(7,'00007','B7','桌子')"));
        ScriptedPrompts prompts;
        FakeMainWindow main;
        QString focused;
        bool readOnly = false, tabStop = true, greyed = false;
        auto watch = OnNextModal([&](QWidget* w) {
            auto* card = static_cast<TAddasset*>(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QLineEdit* code = card->Form()->edtCode;
            readOnly = code->isReadOnly() && card->Form()->edtBarCode->isReadOnly();
            // TabFocus is a bit of the focus policy. Tab and Strong policies contain it, while
            // Click and No policies do not, so the masked value converts to true only for a Tab
            // stop.
            tabStop = code->focusPolicy() & Qt::TabFocus;
            // Greyed is judged by comparing the code edit's base colour with that of the editable
            // name field.
            greyed = code->palette().color(QPalette::Base) != card->Form()->edtName->palette().color(QPalette::Base);
            static_cast<QDialog*>(w)->reject();
        });
        TAddasset::ShowAssetCard(mode, 7);
        QCOMPARE(focused, QStringLiteral("edtName"));
        QCOMPARE(readOnly, mode == 1);
        QCOMPARE(greyed, mode == 1);
        QCOMPARE(tabStop, mode != 1);
    }

    // The residual is amount × rate / 100. Price 1000 with the default quantity 1 and rate 6 gives
    // 1000 and 60. Quantity 2 gives 2000 and 120. An amount typed as 1500 gives 90. Quantity 2
    // with rate 10 gives 2000 and 200.
    void computations_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");  // typed over the computed one when not empty
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("wantAmount");
        QTest::addColumn<double>("wantResidual");
        QTest::newRow("price") << "1000" << "" << "" << "" << 1000.0 << 60.0;
        QTest::newRow("quantity") << "1000" << "2" << "" << "" << 2000.0 << 120.0;
        QTest::newRow("amount overtyped") << "1000" << "" << "1500" << "" << 1500.0 << 90.0;
        QTest::newRow("rate") << "1000" << "2" << "" << "10" << 2000.0 << 200.0;
        // The expected values come from the same double arithmetic as the card's (0.1 × 3, then ×
        // 6 / 100), so QCOMPARE fails if the card rounds to cents.
        QTest::newRow("no rounding") << "0.1" << "3" << "" << "" << 0.1 * 3 << 0.1 * 3 * 6 / 100;
    }

    // The fields are typed in a fixed order: price, quantity, amount, rate. An amount typed after
    // the quantity therefore replaces the computed product, and a rate typed last recomputes the
    // residual from whatever amount then stands.
    void computations()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        Card card;
        Type(card.ui->edtPrice, price);
        if (!quantity.isEmpty()) Type(card.ui->edtQuantity, quantity);
        if (!amount.isEmpty()) Type(card.ui->edtAmount, amount);
        if (!rate.isEmpty()) Type(card.ui->edtNetRate, rate);
        QTEST(card.ui->edtAmount->Value(), "wantAmount");
        QTEST(card.ui->edtCValue->Value(), "wantResidual");
        QCOMPARE(card.ui->edtPrice->Value(), price.isEmpty() ? 0.0 : price.toDouble());
    }

    // Only digits with an optional leading minus and one decimal point are taken. A thousands
    // separator, a decimal comma, an exponent or letters leave the price at 0, as the expected
    // values show.
    void numberEditsTakeOnlyPlainNumbers_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<double>("price");
        QTest::newRow("decimal point") << "12.5" << 12.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("thousands separator") << "1,000" << 0.0;
        QTest::newRow("decimal comma") << "12,5" << 0.0;
        QTest::newRow("exponent") << "1e3" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
    }

    // insert() on the selected text delivers the whole string at once, as a paste does, rather
    // than key by key.
    void numberEditsTakeOnlyPlainNumbers()
    {
        QFETCH(QString, pasted);
        ScriptedPrompts prompts;
        Card card;
        card.ui->edtPrice->selectAll();
        card.ui->edtPrice->insert(pasted);
        QTEST(card.ui->edtPrice->Value(), "price");
        // The amount follows the price because the quantity is still its default 1.
        QTEST(card.ui->edtAmount->Value(), "price");
        card.FillMandatory();
        card.Ok();
        // The stored price is compared with its 15-significant-digit form: 12.5 gives "12.5", -3
        // gives "-3" and a refused text gives "0".
        QCOMPARE(Column(*folder, QStringLiteral("zcPrice")), QString::number(card.ui->edtPrice->Value(), 'g', 15));
    }

    // A residual typed by hand survives an edit of an unrelated field, the name. A change of rate
    // recomputes it from the amount: 1000 × 5 / 100 = 50.
    void typedResidualStaysUntilAmountOrRateChanges()
    {
        Card card;
        Type(card.ui->edtPrice, QStringLiteral("1000"));
        Type(card.ui->edtCValue, QStringLiteral("75"));
        Type(card.ui->edtName, QStringLiteral("x"));
        QCOMPARE(card.ui->edtCValue->Value(), 75.0);
        Type(card.ui->edtNetRate, QStringLiteral("5"));
        QCOMPARE(card.ui->edtCValue->Value(), 50.0);
    }

    // Each row fills every field checked before the one under test and leaves that one empty. Only
    // the first failure is reported. A code of two spaces and a name of one space count as empty.
    // A year count beyond the int range gets the range message instead of the empty one.
    void validationStopsAtTheFirstEmptyField_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inDate");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << "  " << "" << false << "" << "资产编号不能为空！";
        QTest::newRow("name") << "00001" << " " << false << "" << "资产名称不能为空！";
        QTest::newRow("entry date") << "00001" << "桌" << false << "" << "入账日期不能为空！";
        QTest::newRow("years") << "00001" << "桌" << true << "" << "预使用年限不能为空！";
        QTest::newRow("years beyond an integer") << "00001" << "桌" << true << "99999999999"
                                                 << "预使用年限必须是0到2147483647之间的整数！";
    }

    // A refusal shows exactly one prompt, with the caption 提示. It leaves the card open and writes
    // no row.
    void validationStopsAtTheFirstEmptyField()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, inDate);
        QFETCH(QString, years);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Card card;
        card.ui->edtCode->setText(code);
        card.ui->edtName->setText(name);
        // The entry date is cleared only in the rows that test it or a field before it. Later rows
        // keep the date the card proposed.
        if (!inDate) card.ui->edtInDate->Clear();
        card.ui->edtYear->setText(years);
        card.Ok();
        QCOMPARE(prompts.Texts(), QStringList{message});
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("提示"));
        QVERIFY(card.form->isVisible());
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("0"));
    }

    // The code becomes the name of a pictures folder, so codes that cannot name one are refused.
    // The rows cover ".", "..", a forward slash, a backslash and a tab (QChar(9)).
    void codesThatCannotNameAFolderAreRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash") << "../x";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("control character") << QStringLiteral("a") + QChar(9) + QStringLiteral("b");
    }

    void codesThatCannotNameAFolderAreRefused()
    {
        QFETCH(QString, code);
        ScriptedPrompts prompts;
        Card card;
        card.ui->edtCode->setText(code);
        card.FillMandatory();
        card.Ok();
        QCOMPARE(prompts.messages.size(), 1);
        // Only part of the prompt is matched, so the check does not depend on how the code is
        // quoted in the rest of the message.
        QVERIFY(prompts.LastText().contains(QStringLiteral("不能作为图片文件夹的名称")));
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("0"));
        QVERIFY(card.form->isVisible());
    }

    // Only a code typed for a new card must name a folder: a stored asset whose code cannot is
    // still saved when modified, a copy of it is refused.
    void storedCodeThatCannotNameAFolder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");  // zcCode|zcName of every asset afterwards
        QTest::newRow("modify") << 1 << "A/01" << "修改资产成功！" << "A/01|新名";
        QTest::newRow("copy") << 2 << "A/02" << "不能作为图片文件夹的名称" << "A/01|旧名";
    }
    // The stored asset is ID 1, with code A/01. The modify row keeps that code, and the update
    // goes through with the new name. The copy row types A/02, is refused with the folder message,
    // and leaves only the original row.
    void storedCodeThatCannotNameAFolder()
    {
        QFETCH(int, mode);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        // The asset is written by SQL, because a code containing a slash could not be entered on a
        // new card.
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear) values('A/01','旧名','2020-01-01',3)"));
        ScriptedPrompts prompts;
        Card card(mode, 1);
        card.ui->edtCode->setText(code);
        card.FillMandatory(QStringLiteral("新名"));
        card.Ok();
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.LastText().contains(message), qPrintable(prompts.LastText()));
        // group_concat over all rows shows both the values and that no second row was added.
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(zcCode||'|'||zcName) from Asset")), stored);
    }

    // The asset is written through the card, then a second card in modify mode reads it back,
    // field by field.
    void insertAndLoadEveryColumn()
    {
        folder->Exec(QStringList(std::begin(ReferenceRows), std::end(ReferenceRows)));
        ScriptedPrompts prompts;
        FakeMainWindow main;
        Card card;
        Ui::TAddasset* ui = card.ui;
        // The keep-open box is unticked, so the card is expected to close after the save.
        ui->cxCheckBox1->setChecked(false);
        ui->edtBarCode->setText(QStringLiteral(" BC-1 "));
        // The apostrophe checks that the name reaches the database intact.
        ui->edtName->setText(QStringLiteral("O'Brien 桌"));
        ui->edtGuiGe->setText(QStringLiteral("1.2m"));
        ui->edtCreateFactory->setText(QStringLiteral("木器厂"));
        ui->edtInDate->SetDate(QDate(2023, 5, 6));
        // An ex-factory date earlier than the entry date is accepted.
        ui->edtOutDate->SetDate(QDate(2022, 12, 31));
        ui->edtYear->setText(QStringLiteral("8"));
        Type(ui->edtNetRate, QStringLiteral("5"));
        Type(ui->edtQuantity, QStringLiteral("2"));
        Type(ui->edtPrice, QStringLiteral("1234.5"));
        ui->edtOldType->SetValue(40);
        ui->edtSource->SetValue(3);
        ui->edtUseInfo->SetValue(9);
        ui->edtUnit->SetValue(15);
        ui->edtAddress->setText(QStringLiteral("二楼"));
        ui->edtmemo->setText(QStringLiteral("备注"));
        {
            auto pick = PickNode(QStringLiteral("2"));
            ui->edtAsset->Button()->click();
        }
        {
            auto pick = PickNode(QStringLiteral("2"));
            ui->edtUseDep->Button()->click();
        }
        {
            auto pick = PickEmployee(QStringLiteral("2"));
            ui->edtUsePerson->Button()->click();
        }
        QCOMPARE(ui->edtAsset->text(), QStringLiteral("电脑"));
        QCOMPARE(ui->edtUseDep->text(), QStringLiteral("财务部"));
        QCOMPARE(ui->edtUsePerson->text(), QStringLiteral("张三"));
        card.Ok();

        // A successful insert shows exactly one prompt, and the main window's list is refreshed
        // once.
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("增加资产成功！")});
        QCOMPARE(main.refreshes, 1);
        QVERIFY(!card.form->isVisible());  // the box was not ticked: the card closed
        const QString columns = QStringLiteral(
            "zcCode||'|'||zcBarCode||'|'||zcName||'|'||zcGuiGe||'|'||zcBornFactory||'|'||zcOutFactoryDate||'|'||zcInZDate"
            "||'|'||zcUseYear||'|'||zcNetsalvage||'|'||zcCanValue||'|'||zcQuantity||'|'||zcPrice||'|'||zcAmount"
            "||'|'||zcOldTypeID||'|'||zcUseDepID||'|'||zcUsePersonID||'|'||zcTypeID||'|'||zcSourceID||'|'||zcUseInfoID"
            "||'|'||zcSaveAddress||'|'||zcJLUnitID||'|'||zcMemo||'|'||Maker||'|'||MakeTime||'|'||IsClear||'|'||zcYiZheJiu");
        // The bar code was stored trimmed. The amount is 2 × 1234.5 = 2469 and the residual 2469 ×
        // 5 / 100 = 123.45. The picked type, department and employee are stored as 2, 2 and 5.
        // MakeTime equals the entry date 2023-05-06.
        QCOMPARE(Column(*folder, columns),
                 QStringLiteral("00001|BC-1|O'Brien 桌|1.2m|木器厂|2022-12-31|2023-05-06|8|5.0|123.45|2.0|1234.5|2469.0"
                                "|40|2|5|2|3|9|二楼|15|备注|01|2023-05-06|0|0.0"));

        // Mode 1 loads asset 1, the row just inserted.
        Card loaded(1, 1);
        QCOMPARE(loaded.ui->edtCode->text(), QStringLiteral("00001"));
        QCOMPARE(loaded.ui->edtBarCode->text(), QStringLiteral("BC-1"));
        QCOMPARE(loaded.ui->edtName->text(), QStringLiteral("O'Brien 桌"));
        QCOMPARE(loaded.ui->edtGuiGe->text(), QStringLiteral("1.2m"));
        QCOMPARE(loaded.ui->edtCreateFactory->text(), QStringLiteral("木器厂"));
        QCOMPARE(loaded.ui->edtOutDate->Date(), QDate(2022, 12, 31));
        QCOMPARE(loaded.ui->edtInDate->Date(), QDate(2023, 5, 6));
        QCOMPARE(loaded.ui->edtYear->text(), QStringLiteral("8"));
        QCOMPARE(loaded.ui->edtNetRate->Value(), 5.0);
        QCOMPARE(loaded.ui->edtQuantity->Value(), 2.0);
        QCOMPARE(loaded.ui->edtPrice->Value(), 1234.5);
        QCOMPARE(loaded.ui->edtAmount->Value(), 2469.0);
        QCOMPARE(loaded.ui->edtCValue->Value(), 123.45);
        // The price shows with a currency sign, thousands grouping and two decimals, while Value()
        // still returns the plain 1234.5.
        QCOMPARE(loaded.ui->edtPrice->text(), QStringLiteral("￥1,234.50"));
        QCOMPARE(loaded.ui->edtOldType->Text(), QStringLiteral("年数总和法"));
        QCOMPARE(loaded.ui->edtSource->Text(), QStringLiteral("调入"));
        QCOMPARE(loaded.ui->edtUseInfo->Text(), QStringLiteral("未使用"));
        QCOMPARE(loaded.ui->edtUnit->Text(), QStringLiteral("套"));
        QCOMPARE(loaded.ui->edtAsset->text(), QStringLiteral("电脑"));
        QCOMPARE(loaded.ui->edtUseDep->text(), QStringLiteral("财务部"));
        QCOMPARE(loaded.ui->edtUsePerson->text(), QStringLiteral("张三"));
        QCOMPARE(loaded.ui->edtAddress->text(), QStringLiteral("二楼"));
        QCOMPARE(loaded.ui->edtmemo->text(), QStringLiteral("备注"));
    }

    // The card starts with no picker used, and the test then blanks the depreciation method and
    // empties the ex-factory date.
    void unpickedReferencesAndBlankListsAreWrittenAsZero()
    {
        ScriptedPrompts prompts;
        Card card;
        card.FillMandatory();
        card.ui->edtOldType->SetValue(QVariant());  // the blank item
        card.ui->edtOutDate->LineEdit()->clear();
        // The single prompt is the insert's success message.
        card.Ok();
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("增加资产成功！")});
        // Each of the seven ID columns is stored as 0, so their concatenation is "0000000". The
        // emptied ex-factory date is stored as 1900-01-01. In SQLite, || with a NULL operand
        // yields NULL, so the expected text also shows the empty bar code was stored as '' and not
        // as NULL.
        QCOMPARE(Column(*folder, QStringLiteral(
                     "zcOldTypeID||zcUseDepID||zcUsePersonID||zcTypeID||zcSourceID||zcUseInfoID||zcJLUnitID||'|'||zcOutFactoryDate||'|'||zcBarCode")),
                 QStringLiteral("0000000|1900-01-01|"));
    }

    // A date typed or pasted in the card's date boxes is stored as the date it means. A text that
    // is no date is refused when the click on 确定 leaves the box: the clerk is told, and that
    // click saves nothing. An emptied 出厂日期 is no date.
    void typedDatesAreStoredOrRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("stored");  // empty: nothing saved
        QTest::addColumn<QString>("message");
        const QString saved = QStringLiteral("增加资产成功！");
        QTest::newRow("入账日期 as digits") << "zcInZDate" << "20240115" << false << "2024-01-15" << saved;
        QTest::newRow("入账日期 pasted with dots") << "zcInZDate" << "2024.1.15" << true << "2024-01-15" << saved;
        QTest::newRow("出厂日期 with slashes") << "zcOutFactoryDate" << "2024/1/15" << false << "2024-01-15" << saved;
        // An emptied ex-factory date is still saved, as 1900-01-01, the value
        // aStoredNoDateEmptiesTheDateEditor treats as no date.
        QTest::newRow("出厂日期 emptied") << "zcOutFactoryDate" << "" << false << "1900-01-01" << saved;
        QTest::newRow("入账日期 no date") << "zcInZDate" << "2024-02-30" << false << ""
                                        << "“2024-02-30”不是有效的日期，没有被采用。";
        QTest::newRow("出厂日期 no date, pasted") << "zcOutFactoryDate" << "2024-13-01" << true << ""
                                              << "“2024-13-01”不是有效的日期，没有被采用。";
    }
    // The card must be the active window and the date box must hold the focus, so that the mouse
    // click on 确定 takes the focus away from the box and triggers its check. Select-all then Delete
    // empties the box before the text is typed or pasted.
    void typedDatesAreStoredOrRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Card card;
        card.FillMandatory();
        QVERIFY(QTest::qWaitForWindowActive(card.form.get()));
        // The check works on the date editor's inner line edit, where typing and pasting happen.
        QLineEdit* edit = (column == "zcInZDate" ? card.ui->edtInDate : card.ui->edtOutDate)->LineEdit();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            QTest::keyClicks(edit, typed);
        }
        QTest::mouseClick(card.ui->btnOK, Qt::LeftButton);
        // On a refusal the date message is the only prompt, so the same click neither saves nor
        // reports success.
        QCOMPARE(prompts.Texts(), QStringList{message});
        // Only the first ten characters are compared, leaving out any time part. When no row was
        // written, Scalar gives an empty text, which matches the empty stored column.
        QCOMPARE(Column(*folder, "substr(" + column + ",1,10)"), stored);
    }

    // What the clerk pastes into a one-line edit is stored as the edit shows it: a line break
    // becomes a blank. 联系地址 takes a text of any length and the database refuses one longer
    // than its column at saving; 资产名称 stops typing at its column's width and refuses a paste
    // that does not fit in the room left instead of cutting it.
    void pastedTextIsStoredAsShownOrRefused_data()
    {
        // 资产名称 holds 50 characters and already contains 办公桌, so 47 are left. Pasting 47 fits.
        // Pasting 48, or 300, is refused whole, and the name stays 办公桌. Typing 48 stops after 47.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("pasted");  // after the name "办公桌" in 资产名称
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("stored");  // empty: nothing saved
        QTest::addColumn<QStringList>("messages");
        const QString long300(300, u'长');
        const QStringList employeeAdded{"增加员工成功！"};
        QTest::newRow("联系地址, a line break") << "address" << "北京市\n海淀区" << false << "北京市 海淀区" << employeeAdded;
        QTest::newRow("联系地址, a Windows line break")
            << "address" << "北京市\r\n海淀区" << false << "北京市 海淀区" << employeeAdded;
        QTest::newRow("联系地址, longer than its column")
            << "address" << long300 << false << ""
            << QStringList{
                   "SQL 提交错误！( 内容超过字段长度（字段：联系地址，最多50个字符）。 )"};
        const QString assetAdded = QStringLiteral("增加资产成功！");
        QTest::newRow("资产名称, a line break") << "name" << "\n二号" << false << "办公桌 二号" << QStringList{assetAdded};
        QTest::newRow("资产名称, filling the room left")
            << "name" << QString(47, u'长') << false << "办公桌" + QString(47, u'长') << QStringList{assetAdded};
        QTest::newRow("资产名称, one more than the room left")
            << "name" << QString(48, u'长') << false << "办公桌"
            << QStringList{"内容超过字段长度（字段：资产名称，最多50个字符）。", assetAdded};
        QTest::newRow("资产名称, a long text") << "name" << long300 << false << "办公桌"
                                               << QStringList{"内容超过字段长度（字段：资产名称，最多50个字符）。", assetAdded};
        QTest::newRow("资产名称, typed past the width")
            << "name" << QString(48, u'x') << true << "办公桌" + QString(47, u'x') << QStringList{assetAdded};
    }
    // The address rows go through the employee dialog. The name rows go through the asset card,
    // where the paste is appended after the name that FillMandatory set.
    void pastedTextIsStoredAsShownOrRefused()
    {
        QFETCH(QString, edit);
        QFETCH(QString, pasted);
        QFETCH(bool, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        OneLineEdits oneLineEdits;
        ScriptedPrompts prompts;
        QGuiApplication::clipboard()->setText(pasted);
        // end(false) moves the cursor to the end without selecting, so the text is added after
        // what the edit holds. typed sends key clicks instead of the clipboard paste.
        const auto paste = [&](QLineEdit* into) {
            into->end(false);
            if (typed) QTest::keyClicks(into, pasted);
            else QTest::keySequence(into, QKeySequence::Paste);
        };
        if (edit == "address") {
            QString shown;
            auto watch = OnNextModal([&](QWidget* w) {
                Ui::TAddEmployee* ui = qobject_cast<TAddEmployee*>(w)->Form();
                ui->edtName->setText(QStringLiteral("乙"));
                paste(ui->edtAddress);
                shown = ui->edtAddress->text();
                ui->btnOK->click();
                // If OK was refused, for an address too long for its column, the dialog is still
                // visible. Cancelling it ends the modal loop so that ShowAddEmployee returns.
                if (w->isVisible()) ui->btnCancel->click();
            });
            TAddEmployee::ShowAddEmployee(0, QString(), QStringLiteral("1"), QStringLiteral("本单位"));
            // When nothing was saved, the address edit still shows the whole pasted text: it does
            // not cut at the column's width, and only the save is refused.
            QCOMPARE(shown, stored.isEmpty() ? pasted : stored);
            QCOMPARE(prompts.Texts(), messages);
            QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(Address) from Employee where EmpName='乙'")), stored);
            return;
        }
        Card card;
        card.FillMandatory();
        paste(card.ui->edtName);
        QCoreApplication::processEvents();  // the refusal is told once the edit has finished its change
        // Before the save, every expected prompt except the last should have appeared. The refusal
        // is told at paste time and the success message at saving.
        QCOMPARE(prompts.Texts(), messages.mid(0, messages.size() - 1));
        QCOMPARE(card.ui->edtName->text(), stored);
        card.Ok();
        QCOMPARE(prompts.Texts(), messages);
        QCOMPARE(Column(*folder, QStringLiteral("zcName")), stored);
    }

    // The card's texts hold their columns' widths in characters as the database counts them, 𠮷
    // (outside the basic plane) being one. What the clerk types or pastes is held to the width,
    // the refusal naming the field by its label; a text the card was given from the database is
    // never refused, neither when the card opens nor when it saves.
    void cardTextsHoldTheirWidthsInCharacters_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("how");  // typed, pasted, or stored before the card opens
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("messages");
        // atWidth is 49 CJK characters plus 𠮷: 50 characters as the database counts them but 51
        // UTF-16 units. pastWidth has 51 characters.
        const QString atWidth = QString(49, u'长') + QStringLiteral("𠮷");
        const QString pastWidth = QStringLiteral("𠮷") + QString(50, u'长');
        const QString added = QStringLiteral("增加资产成功！");
        const QString tooLong = QStringLiteral("内容超过字段长度（字段：%1，最多50个字符）。");
        // kept is what the edit holds after a refused paste over its selected text. For the name
        // that is 办公桌 from FillMandatory. For the memo, which a new card leaves empty, it is "".
        for (const auto& [column, label, kept] : {std::tuple{"zcName", "资产名称", "办公桌"}, std::tuple{"zcMemo", "备注", ""}}) {
            QTest::addRow("%s typed to the width", label) << column << "typed" << atWidth << atWidth << QStringList{added};
            QTest::addRow("%s pasted to the width", label) << column << "pasted" << atWidth << atWidth << QStringList{added};
            QTest::addRow("%s pasted past the width", label)
                << column << "pasted" << pastWidth << kept << QStringList{tooLong.arg(label), added};
            QTest::addRow("%s stored at the width", label)
                << column << "stored" << atWidth << atWidth << QStringList{QStringLiteral("修改资产成功！")};
        }
    }
    void cardTextsHoldTheirWidthsInCharacters()
    {
        QFETCH(QString, column);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, saved);
        QFETCH(QStringList, messages);
        ScriptedPrompts prompts;
        const bool stored = how == "stored";
        if (stored) {
            folder->Exec(
                QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear) values('00001','办公桌','2024-01-01',3)"));
            // The text is put into the SQL with arg. The data rows hold no quote character, so the
            // statement stays well formed.
            folder->Exec(QStringLiteral("update Asset set %1='%2'").arg(column, text));
        }
        // Stored rows open asset 1 for modifying. The others open a new card and fill the name it
        // needs.
        Card card(stored ? 1 : 0, stored ? 1 : 0);
        if (!stored) card.FillMandatory();
        QLineEdit* edit = column == "zcName" ? card.ui->edtName : card.ui->edtmemo;
        // Select-all makes the typed or pasted text replace the field. In the stored rows nothing
        // is entered, and the loaded text stays.
        edit->selectAll();
        if (how == "typed") TypeCharacters(edit, text);
        if (how == "pasted") {
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(edit, QKeySequence::Paste);
        }
        QCoreApplication::processEvents();  // a refusal is told once the edit has finished its change
        QCOMPARE(edit->text(), saved);
        // The stored rows expect only the update message: a 50-character text that came from the
        // database is not refused on opening or saving.
        card.Ok();
        QCOMPARE(prompts.Texts(), messages);
        QCOMPARE(Column(*folder, column), saved);
    }

    // 1900-01-01, NULL and an earlier date all load as an empty date editor, whatever the card
    // showed before the load.
    void aStoredNoDateEmptiesTheDateEditor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("1900-01-01") << "'1900-01-01'";
        QTest::newRow("null") << "null";
        QTest::newRow("earlier") << "'1899-12-31'";
    }

    void aStoredNoDateEmptiesTheDateEditor()
    {
        QFETCH(QString, stored);
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcOutFactoryDate) values('00001','桌',%1,%1)").arg(stored));
        // The card showed today's dates before the asset was loaded.
        Card card(1, 1);
        QVERIFY(card.ui->edtOutDate->Text().isEmpty());
        QVERIFY(card.ui->edtInDate->Text().isEmpty());
    }

    // Codes are compared without regard to letter case, so ab1 clashes with the stored AB1. Bar
    // codes are trimmed before the check, so " X1 " clashes with X1. An empty bar code never
    // clashes, not even with the empty one stored for AB1.
    void duplicatesAreRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("barCode");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::newRow("code") << "00009" << "NEW" << "已存在编号为【00009】的资产！";
        QTest::newRow("code in other case") << "ab1" << "NEW" << "已存在编号为【ab1】的资产！";
        QTest::newRow("bar code") << "00010" << " X1 " << "已存在条码为【X1】的资产！";
        QTest::newRow("both without bar code") << "00010" << "" << "";
    }

    void duplicatesAreRefused()
    {
        QFETCH(QString, code);
        QFETCH(QString, barCode);
        QFETCH(QString, message);
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcBarCode,zcName) values('00009','X1','甲')"),
                      QStringLiteral("insert into Asset(zcCode,zcBarCode,zcName) values('AB1','','乙')")});
        ScriptedPrompts prompts;
        Card card;
        card.ui->edtCode->setText(code);
        card.ui->edtBarCode->setText(barCode);
        card.FillMandatory();
        card.Ok();
        QCOMPARE(prompts.LastText(), message.isEmpty() ? QStringLiteral("增加资产成功！") : message);
        // Two rows exist beforehand, so 3 means the new asset was saved and 2 means it was
        // refused.
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), message.isEmpty() ? QStringLiteral("3") : QStringLiteral("2"));
    }

    // A code typed by hand under which a card of a copy that has gone left rows: saving first moves
    // them aside, with the notice, so the stored asset has none of them. When that cannot be done
    // (the write lock not had, a record whose run cannot be tested), nothing is saved.
    void whatAGoneCardLeftUnderTheCodeIsNotSaved_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("refusal");  // empty: saved
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("a record whose run cannot be tested")
            << "untestable"
            << "无法确定另一资产卡片是否仍在录入编号为【00009】的资产，资产没有保存，请稍后再试。";
        QTest::newRow("the write lock of another program") << "lock"
                                                           << "数据库正被其他程序使用，请稍后再试。（database is locked）";
    }
    // Image and attached-asset rows, a picture file and a card record file naming 00009 are laid
    // down under the code before the save. The obstacle row makes a run's lock untestable or holds
    // the database's write lock from another connection. The rows query concatenates the two
    // counts: 11 means untouched, 00 means moved.
    void whatAGoneCardLeftUnderTheCodeIsNotSaved()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, refusal);
        ScriptedPrompts prompts;
        folder->Exec(
            {QStringLiteral("insert into zcImage(zcCode,Ext,ImgName,ImgPath) values('00009','.jpg','a.jpg','Images\\00009')"),
             QStringLiteral("insert into attachAsset(zcCode,Name) values('00009','键盘')")});
        QDir().mkpath(folder->File(QStringLiteral("Images/00009")));
        QFile picture(folder->File(QStringLiteral("Images/00009/a.jpg")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        // The run and the file suffix are chosen per obstacle. Only the record's place and its
        // content, the code 00009, matter here.
        const QString run = obstacle == u"untestable" ? QStringLiteral("4243-00000000000000cc") : QStringLiteral("999999999");
        const QString suffix = obstacle == u"untestable" ? QStringLiteral(".codes") : QStringLiteral(".open");
        QFile record(folder->File(QStringLiteral("Config/card-") + run + QStringLiteral("-1") + suffix));
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write("00009\n");
        record.close();
        // A run file that is no file: its lock cannot be tested.
        if (obstacle == u"untestable")
            QVERIFY(QDir().mkpath(folder->File(QStringLiteral("Config/run-") + run + QStringLiteral(".lock"))));
        Connection other;
        if (obstacle == u"lock") {
            other.Open(folder->File(QStringLiteral("tarvik.mdb")));
            // BEGIN IMMEDIATE takes SQLite's reserved write lock at once and holds it until the
            // rollback below, so the card cannot write.
            other.Execute(QStringLiteral("BEGIN IMMEDIATE"));
            // Waiting on the card's connection is cut to 50 ms, so the save gives up quickly on
            // the held lock.
            sqlite3_busy_timeout(DM->AdoConn.Handle(), 50);
        }

        Card card;
        card.ui->edtCode->setText(QStringLiteral("00009"));
        card.FillMandatory();
        card.Ok();
        // The other connection's transaction is rolled back right after the save attempt, so the
        // checks below read a database no longer locked.
        if (other.Connected()) other.RollbackTrans();
        const QString rows = QStringLiteral(
            "select (select count(*) from zcImage where zcCode='00009') || (select count(*) from attachAsset where "
            "zcCode='00009')");
        if (!refusal.isEmpty()) {
            QCOMPARE(prompts.Texts(), QStringList{refusal});
            QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("0"));
            QCOMPARE(folder->Scalar(rows), QStringLiteral("11"));
            QVERIFY(card.form->isVisible());
            return;
        }
        // On success, exactly one folder named Card-* must appear under BakDB. The notice names it
        // with native separators, before the success message.
        const QStringList aside = QDir(folder->File(QStringLiteral("BakDB"))).entryList({QStringLiteral("Card-*")}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        const QString moved = folder->File(QStringLiteral("BakDB/") + aside[0]);
        QCOMPARE(prompts.Texts(), (QStringList{QStringLiteral("有资产卡片没有保存就中断了，它录入的图片和附属资产已移到文件夹“") +
                                                   QDir::toNativeSeparators(moved) + QStringLiteral("”中。"),
                                               QStringLiteral("增加资产成功！")}));
        QCOMPARE(Column(*folder, QStringLiteral("zcCode")), QStringLiteral("00009"));
        QCOMPARE(folder->Scalar(rows), QStringLiteral("00"));
        // The picture moved with its folder, and Images/00009 no longer exists, so the stored
        // asset starts with no pictures.
        QVERIFY(QFileInfo::exists(moved + QStringLiteral("/Images/00009/a.jpg")));
        QVERIFY(!QFileInfo::exists(folder->File(QStringLiteral("Images/00009"))));
    }

    // Another program stores an asset between the card's checks and its insert: the insert, which
    // checks again in the same unit, writes nothing and names what clashed. Empty bar codes never
    // clash.
    void anAssetStoredBetweenTheChecksAndTheInsert_data()
    {
        QTest::addColumn<QString>("stored");  // code and bar code the other program stores
        QTest::addColumn<QString>("typed");   // those typed on the card
        QTest::addColumn<QString>("message");
        QTest::newRow("the code") << "00001,X"
                                  << "00001,"
                                  << "已存在编号为【00001】的资产！";
        QTest::newRow("the code in other letter case") << "x1,X"
                                                       << "X1,"
                                                       << "已存在编号为【X1】的资产！";
        QTest::newRow("the bar code") << "00099,B1"
                                      << "00001,B1"
                                      << "已存在条码为【B1】的资产！";
        QTest::newRow("both without bar code") << "00099,"
                                               << "00001,"
                                               << "增加资产成功！";
    }
    // InsertHook runs between the card's checks and its insert. Here it stores another asset
    // through a second connection. Only the insert's own check can then catch the clash, and a
    // refused insert must leave the count at 1.
    void anAssetStoredBetweenTheChecksAndTheInsert()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        Connection other;
        other.Open(folder->File(QStringLiteral("tarvik.mdb")));
        // The hook captures stored and other by reference. The guard is declared after them, so it
        // is destroyed first and resets the hook while both still exist, even when a failed
        // QCOMPARE returns early.
        TAddasset::InsertHook() = [&] {
            const QStringList values = stored.split(u',');
            other.Execute(
                QStringLiteral("insert into Asset(zcCode,zcBarCode,zcName) values('%1','%2','另一')").arg(values[0], values[1]));
        };
        const auto unhook = qScopeGuard([] { TAddasset::InsertHook() = [] {}; });
        Card card;
        card.ui->edtCode->setText(typed.section(u',', 0, 0));
        card.ui->edtBarCode->setText(typed.section(u',', 1, 1));
        card.FillMandatory();
        card.Ok();
        QCOMPARE(prompts.Texts(), QStringList{message});
        const bool saved = message == u"增加资产成功！";
        QCOMPARE(folder->Scalar(QStringLiteral("select count(*) from Asset")), saved ? QStringLiteral("2") : QStringLiteral("1"));
        QVERIFY(saved || card.form->isVisible());
    }

    // With the box ticked, a save leaves the card open. The code advances from 00001 to 00002, the
    // name and bar code stay, and the first page is shown again, although the test had turned to
    // the second one.
    void tickedBoxKeepsTheCardOpenWithTheNextCode()
    {
        ScriptedPrompts prompts;
        FakeMainWindow main;
        Card card;
        card.FillMandatory();
        card.ui->edtBarCode->setText(QStringLiteral("B1"));
        card.ui->cxPageControl1->setCurrentWidget(card.ui->cxTabSheet2);
        card.Ok();
        QVERIFY(card.form->isVisible());
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00002"));
        QCOMPARE(card.ui->edtName->text(), QStringLiteral("办公桌"));
        QCOMPARE(card.ui->cxPageControl1->currentWidget(), card.ui->cxTabSheet1);
        // The bar code stayed too, so the next save is refused until it changes.
        card.Ok();
        // The bar code stayed too, so the next save is refused until it changes.
        QCOMPARE(prompts.LastText(), QStringLiteral("已存在条码为【B1】的资产！"));
        card.ui->edtBarCode->setText(QStringLiteral("B2"));
        card.Ok();
        QCOMPARE(folder->Scalar(QStringLiteral("select group_concat(zcCode||'/'||zcBarCode) from Asset")), QStringLiteral("00001/B1,00002/B2"));
        // Only the two successful inserts refresh the list. The refused one in between does not,
        // so the count is 2, and the code has moved on to 00003.
        QCOMPARE(main.refreshes, 2);
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00003"));
    }

    // Copy mode loads asset 1, whose code is 00005, and proposes 00006. The copy keeps the other
    // fields, including the bar code, so its first save clashes with the source.
    void copyModeStartsFromTheSourceWithAFreshCode()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcBarCode,zcName,zcGuiGe,zcInZDate,zcUseYear,zcPrice,zcQuantity,zcAmount,zcNetsalvage,zcCanValue) "
                                    "values('00005','S-1','复印机','A3','2021-03-04',5,800,1,800,6,48)"));
        ScriptedPrompts prompts;
        Card card(2, 1);
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00006"));
        QCOMPARE(card.ui->edtName->text(), QStringLiteral("复印机"));
        QCOMPARE(card.ui->edtInDate->Date(), QDate(2021, 3, 4));
        QVERIFY(card.ui->cxCheckBox1->isVisible());
        QVERIFY(!card.ui->edtCode->isReadOnly());
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("已存在条码为【S-1】的资产！"));
        card.ui->edtBarCode->setText(QStringLiteral("S-2"));
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("增加资产成功！"));
        // The copy's MakeTime equals its entry date 2021-03-04, and the source row still holds its
        // bar code S-1.
        QCOMPARE(Column(*folder, QStringLiteral("zcName||'|'||zcGuiGe||'|'||zcInZDate||'|'||zcAmount||'|'||MakeTime"), QStringLiteral("zcCode='00006'")),
                 QStringLiteral("复印机|A3|2021-03-04|800.0|2021-03-04"));
        QCOMPARE(folder->Scalar(QStringLiteral("select zcBarCode from Asset where ID=1")), QStringLiteral("S-1"));
    }

    // Modify writes every editable column except the code and the bar code, even when their edits
    // were changed. It keeps Maker, MakeTime, IsClear and zcYiZheJiu as stored.
    void modifyWritesExactlyItsColumns()
    {
        folder->Exec(QStringList(std::begin(ReferenceRows), std::end(ReferenceRows)));
        folder->Exec(QStringLiteral(
            "insert into Asset(zcCode,zcBarCode,zcName,zcGuiGe,zcBornFactory,zcOutFactoryDate,zcInZDate,zcUseYear,zcNetsalvage,"
            "zcCanValue,zcQuantity,zcPrice,zcAmount,zcOldTypeID,zcUseDepID,zcUsePersonID,zcTypeID,zcSourceID,zcUseInfoID,"
            "zcSaveAddress,zcJLUnitID,zcMemo,Maker,MakeTime,IsClear,zcYiZheJiu) values('00004','B-4','旧名','旧型','旧厂',"
            "'2010-01-01','2011-02-03',4,6,6,1,100,100,39,2,5,2,1,8,'旧地',14,'旧注','02','2011-02-03',0,12.5)"));
        ScriptedPrompts prompts;
        FakeMainWindow main;
        Card card(1, 1);
        QVERIFY(card.ui->edtCode->isReadOnly() && card.ui->edtBarCode->isReadOnly());
        QVERIFY(!card.ui->cxCheckBox1->isVisible());
        QVERIFY(card.ui->btnFirst->isVisible() && card.ui->btnLast->isVisible());
        card.ui->edtCode->setText(QStringLiteral("99999"));  // not written even when changed
        card.ui->edtBarCode->setText(QStringLiteral("B-9"));
        card.ui->edtName->setText(QStringLiteral("新名"));
        card.ui->edtGuiGe->setText(QStringLiteral("新型"));
        card.ui->edtCreateFactory->setText(QStringLiteral("新厂"));
        card.ui->edtOutDate->SetDate(QDate(2012, 1, 1));
        card.ui->edtInDate->SetDate(QDate(2013, 1, 1));
        card.ui->edtYear->setText(QStringLiteral("10"));
        Type(card.ui->edtPrice, QStringLiteral("200"));
        Type(card.ui->edtNetRate, QStringLiteral("4"));
        card.ui->edtOldType->SetValue(41);
        card.ui->edtSource->SetValue(2);
        card.ui->edtUseInfo->SetValue(10);
        card.ui->edtUnit->SetValue(16);
        card.ui->edtAddress->setText(QStringLiteral("新地"));
        card.ui->edtmemo->setText(QStringLiteral("新注"));
        auto cancel = CancelNextModal();  // a closed picker clears the choice
        card.ui->edtUseDep->Button()->click();
        QVERIFY(card.ui->edtUseDep->text().isEmpty());
        card.Ok();
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("修改资产成功！")});
        QVERIFY(!card.form->isVisible());
        QCOMPARE(main.refreshes, 1);
        // Quantity 1 × price 200 gives the amount 200, and 200 × 4 / 100 gives the residual 8. The
        // cancelled department picker stored 0. The employee and type IDs stayed 5 and 2.
        QCOMPARE(Column(*folder, QStringLiteral(
                     "zcCode||'|'||zcBarCode||'|'||zcName||'|'||zcGuiGe||'|'||zcBornFactory||'|'||zcOutFactoryDate||'|'||zcInZDate"
                     "||'|'||zcUseYear||'|'||zcNetsalvage||'|'||zcCanValue||'|'||zcQuantity||'|'||zcPrice||'|'||zcAmount"
                     "||'|'||zcOldTypeID||'|'||zcUseDepID||'|'||zcUsePersonID||'|'||zcTypeID||'|'||zcSourceID||'|'||zcUseInfoID"
                     "||'|'||zcSaveAddress||'|'||zcJLUnitID||'|'||zcMemo||'|'||Maker||'|'||MakeTime||'|'||IsClear||'|'||zcYiZheJiu")),
                 QStringLiteral("00004|B-4|新名|新型|新厂|2012-01-01|2013-01-01|10|4.0|8.0|1.0|200.0|200.0|41|0|5|2|2|10|新地|16|新注"
                                "|02|2011-02-03|0|12.5"));
    }

    // The stored 1900-01-01 loads as an empty ex-factory date. Saving without a change writes it
    // back as 1900-01-01.
    void modifyKeepsNoDateAsNoDate()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcOutFactoryDate,zcUseYear) values('00001','桌','2020-01-01','1900-01-01',3)"));
        ScriptedPrompts prompts;
        Card card(1, 1);
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("修改资产成功！"));
        QCOMPARE(Column(*folder, QStringLiteral("zcOutFactoryDate")), QStringLiteral("1900-01-01"));
    }

    // The source and method IDs 999 and 998 match no list entry. They survive an unchanged save
    // instead of being replaced by 0.
    void modifyKeepsTheIDsOfDeletedEntries()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear,zcSourceID,zcOldTypeID) "
                                    "values('00001','桌','2020-01-01',3,999,998)"));
        ScriptedPrompts prompts;
        Card card(1, 1);
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("修改资产成功！"));
        QCOMPARE(Column(*folder, QStringLiteral("zcSourceID")), QStringLiteral("999"));
        QCOMPARE(Column(*folder, QStringLiteral("zcOldTypeID")), QStringLiteral("998"));
    }

    // Stored as quantity 1, price 1000, rate 6: amount 1000 and residual 60 unless typed over.
    void modifyKeepsTheStoredAmountAndResidual_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("residual");
        QTest::addColumn<QString>("price");  // typed on the card when not empty
        QTest::addColumn<QString>("stored");
        QTest::newRow("amount typed over") << 1500.0 << 90.0 << "" << "1500.0|90.0";
        QTest::newRow("residual typed over") << 1000.0 << 75.0 << "" << "1000.0|75.0";
        QTest::newRow("both typed over") << 1500.0 << 75.0 << "" << "1500.0|75.0";
        QTest::newRow("neither") << 1000.0 << 60.0 << "" << "1000.0|60.0";
        QTest::newRow("price changed") << 1500.0 << 75.0 << "2000" << "2000.0|120.0";
    }

    // Asset 1 has quantity 2 and amount 100. Asset 2 has quantity 1, price 1000 and rate 6, with
    // the row's amount and residual, which may differ from what price and rate would give.
    void modifyKeepsTheStoredAmountAndResidual()
    {
        QFETCH(double, amount);
        QFETCH(double, residual);
        QFETCH(QString, price);
        folder->Exec({QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear,zcQuantity,zcPrice,zcAmount,zcNetsalvage,zcCanValue) "
                                     "values('00001','甲','2020-01-01',3,2,50,100,6,6)"),
                      QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear,zcQuantity,zcPrice,zcAmount,zcNetsalvage,zcCanValue) "
                                     "values('00002','乙','2020-01-01',3,1,1000,%1,6,%2)").arg(amount).arg(residual)});
        ScriptedPrompts prompts;
        // Opened directly, and reached from another asset: the card shows the stored figures.
        Card viaFirst(1, 1);
        // LoadAsset moves an open card from asset 1 to asset 2. The figures must come from asset
        // 2's row, not from a recomputation left over from asset 1.
        viaFirst.form->LoadAsset(2);
        QCOMPARE(viaFirst.ui->edtAmount->Value(), amount);
        QCOMPARE(viaFirst.ui->edtCValue->Value(), residual);
        Card card(1, 2);
        QCOMPARE(card.ui->edtAmount->Value(), amount);
        QCOMPARE(card.ui->edtCValue->Value(), residual);
        card.ui->edtmemo->setText(QStringLiteral("只改备注"));
        // Typing a price recomputes both figures: 2000 × 1 = 2000, and 2000 × 6 / 100 = 120. That
        // is why the price-changed row stores 2000.0|120.0 whatever was stored before.
        if (!price.isEmpty()) Type(card.ui->edtPrice, price);
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("修改资产成功！"));
        // Editing only the memo leaves both stored figures as they were, whether or not they were
        // typed over.
        QTEST(Column(*folder, QStringLiteral("zcAmount||'|'||zcCanValue"), QStringLiteral("ID=2")), "stored");
    }

    void failedUpdateKeepsTheCardOpen()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear) values('00001','桌','2020-01-01',3)"));
        ScriptedPrompts prompts;
        Card card(1, 1);
        // A name longer than the column cannot be typed at all.
        card.ui->edtName->clear();
        // Typing 51 characters stops at 50, the name column's width.
        QTest::keyClicks(card.ui->edtName, QString(51, u'n'));
        QCOMPARE(card.ui->edtName->text(), QString(50, u'n'));
        folder->Exec(QStringLiteral("create trigger refuse before update on Asset begin select raise(abort, '拒绝'); end"));
        card.ui->edtName->setText(QStringLiteral("新名"));
        card.Ok();
        // A database error is reported as "SQL 提交错误！( " plus the error text plus " )". The card
        // stays open with its edits, and the row is unchanged.
        QCOMPARE(prompts.Texts(), QStringList{QStringLiteral("SQL 提交错误！( 拒绝 )")});
        QVERIFY(card.form->isVisible());
        QCOMPARE(card.ui->edtName->text(), QStringLiteral("新名"));
        QCOMPARE(Column(*folder, QStringLiteral("zcName")), QStringLiteral("桌"));
    }

    void updateOfAVanishedAssetIsAnError()
    {
        folder->Exec(QStringLiteral("insert into Asset(zcCode,zcName,zcInZDate,zcUseYear) values('00001','桌','2020-01-01',3)"));
        ScriptedPrompts prompts;
        Card card(1, 1);
        // The row disappears after the card loaded it, so the update finds no row. One prompt with
        // the caption 错误 is expected in place of the success message.
        folder->Exec(QStringLiteral("delete from Asset"));
        card.Ok();
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].caption, QStringLiteral("错误"));
        QVERIFY(!prompts.Texts().contains(QStringLiteral("修改资产成功！")));
        QVERIFY(card.form->isVisible());
    }

    // A rejected insert leaves the card open. The proposed code has not advanced, and the typed
    // bar code is still there.
    void failedInsertKeepsEverythingTyped()
    {
        ScriptedPrompts prompts;
        folder->Exec(QStringLiteral("create trigger refuse before insert on Asset begin select raise(abort, '拒绝'); end"));
        Card card;
        card.FillMandatory(QStringLiteral("桌"));
        card.ui->edtBarCode->setText(QStringLiteral("B"));
        card.Ok();
        QCOMPARE(prompts.LastText(), QStringLiteral("SQL 提交错误！( 拒绝 )"));
        QVERIFY(card.form->isVisible());
        QCOMPARE(card.ui->edtCode->text(), QStringLiteral("00001"));
        QCOMPARE(card.ui->edtBarCode->text(), QStringLiteral("B"));
    }

    // The three pickers open by the button edit's key, Ctrl+Enter, as by their buttons.
    void pickersOpenByCtrlEnter()
    {
        folder->Exec(QStringList(std::begin(ReferenceRows), std::end(ReferenceRows)));
        ScriptedPrompts prompts;
        Card card;
        {
            auto pick = PickNode(QStringLiteral("2"));
            QTest::keyClick(card.ui->edtAsset->LineEdit(), Qt::Key_Return, Qt::ControlModifier);
        }
        {
            auto pick = PickNode(QStringLiteral("2"));
            // The keypad Enter key arrives with KeypadModifier, so the modifiers are combined for
            // this one.
            QTest::keyClick(card.ui->edtUseDep->LineEdit(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        }
        {
            auto pick = PickEmployee(QStringLiteral("2"));
            QTest::keyClick(card.ui->edtUsePerson->LineEdit(), Qt::Key_Return, Qt::ControlModifier);
        }
        QCOMPARE(card.ui->edtAsset->text(), QStringLiteral("电脑"));
        QCOMPARE(card.ui->edtUseDep->text(), QStringLiteral("财务部"));
        QCOMPARE(card.ui->edtUsePerson->text(), QStringLiteral("张三"));
    }

    // Return and Enter move the focus to the next field, from the name to the bar code and then
    // into the type picker's line edit. The years field refuses a letter and takes the digit 5
    // after its default 3, giving 35. Return on the focused OK button and Escape in the memo
    // neither save, close nor prompt.
    void keyboard()
    {
        ScriptedPrompts prompts;
        Card card;
        // The window is made active first, because focusWidget only reports a widget in the active
        // window.
        QApplication::setActiveWindow(card.form.get());
        QVERIFY(QTest::qWaitForWindowActive(card.form.get()));
        card.ui->edtName->setFocus();
        QTest::keyClick(card.ui->edtName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.ui->edtBarCode);
        QTest::keyClick(card.ui->edtBarCode, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), card.ui->edtAsset->LineEdit());
        QTest::keyClick(card.ui->edtYear, Qt::Key_A);
        QTest::keyClick(card.ui->edtYear, Qt::Key_5);
        QCOMPARE(card.ui->edtYear->text(), QStringLiteral("35"));
        card.ui->btnOK->setFocus();
        QTest::keyClick(card.ui->btnOK, Qt::Key_Return);  // presses nothing: no save, no box
        QTest::keyClick(card.ui->edtmemo, Qt::Key_Escape);
        QVERIFY(card.form->isVisible());
        QVERIFY(prompts.messages.isEmpty());
    }
};

QTEST_MAIN(TestAssetCard)
#include "tst_assetcard.moc"
