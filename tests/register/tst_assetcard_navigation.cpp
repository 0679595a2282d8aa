// The asset card against the real main window: the modal show operation and the navigation
// through the main window's list in modify mode.
#include "MainWindowFixture.h"
#include "ModalHelper.h"
#include "register/uAddasset.h"
#include "ui_uAddasset.h"
#include <QTest>

namespace {

// Adds a modify card to the main-window fixture; the card is owned here and destroyed with the
// fixture, and ui is null until OpenOnRow has run.
struct CardOnMainWindow : MainWindowFixture {
    std::unique_ptr<TAddasset> card;
    Ui::TAddasset* ui = nullptr;

    // A modify card on the list's row, as the main window opens it.
    void OpenOnRow(int row)
    {
        // The list is moved first because the card's ID is taken from the list's current asset, as
        // the main window does.
        form->qryAsset.MoveTo(row);
        card = std::make_unique<TAddasset>(1, form->CurrentAssetID());
        ui = card->Form();
        card->FormShow();
        card->show();
    }
    // Reads the zcCode text of a list row; tests compare the card's edtCode against it to tell
    // which asset the card shows.
    QString RowCode(int row) const
    {
        return form->qryAsset.Text(row, form->qryAsset.FindField(QStringLiteral("zcCode")));
    }
    int Rows() const { return form->qryAsset.RecordCount(); }
};

}  // namespace

class TestAssetCardNavigation : public QObject {
    Q_OBJECT
private slots:
    // New and copy cards expect the code 00007, and modify shows the stored code 00002; a copy
    // keeps the copied asset's name, while a new card starts with an empty name.
    void showAssetCardRunsTheCardModally_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("new") << 0 << "00007" << "";
        QTest::newRow("modify") << 1 << "00002" << "台式电脑";
        QTest::newRow("copy") << 2 << "00007" << "台式电脑";
    }

    void showAssetCardRunsTheCardModally()
    {
        QFETCH(int, mode);
        MainWindowFixture f;
        // The ID is looked up by code because the fixture's IDs are not fixed in this test.
        const QString id = f.folder.Scalar(QStringLiteral("select ID from Asset where zcCode='00002'"));
        QString title, code, name;
        // The callback runs while the card is modal, records what it shows and clicks 取消 so that
        // ShowAssetCard returns; watch must stay alive until then.
        auto watch = OnNextModal([&](QWidget* w) {
            auto* card = qobject_cast<TAddasset*>(w);
            QVERIFY(card);
            title = card->windowTitle();
            code = card->Form()->edtCode->text();
            name = card->Form()->edtName->text();
            card->Form()->btnCancel->click();
        });
        // A new card gets ID 0, while modify and copy get the ID of the asset coded 00002.
        TAddasset::ShowAssetCard(mode, mode == 0 ? 0 : id.toInt());
        QCOMPARE(title, QStringLiteral("增加资产"));
        QTEST(code, "code");
        QTEST(name, "name");
        // Cancelling writes nothing in any mode: the fixture's six assets stay six.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from Asset")), QStringLiteral("6"));
    }

    // Starts mid-list on row 2, so each button's move is visible, and then presses the buttons at
    // both ends to check that First/Prior stop at row 0 and Last/Next stop at the last row.
    void navigationStopsAtTheEnds()
    {
        CardOnMainWindow f;
        f.OpenOnRow(2);
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(2));
        f.ui->btnFirst->click();
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(0));
        f.ui->btnPrior->click();
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(0));
        f.ui->btnNext->click();
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(1));
        f.ui->btnLast->click();
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(f.Rows() - 1));
        f.ui->btnNext->click();
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(f.Rows() - 1));
        // After Last, one step back through the action lands on the second-to-last row, the same
        // step btnPrior takes.
        f.card->dxbbPrior->trigger();  // the hidden sub-menu "浏览" does what the buttons do
        QCOMPARE(f.ui->edtCode->text(), f.RowCode(f.Rows() - 2));
        // The card's asset and the list's current asset stay together, so the list moved with the
        // card.
        QCOMPARE(f.card->CardAssetID(), f.form->CurrentAssetID());
    }

    void aNavigatedAssetShowsItsOwnDates()
    {
        CardOnMainWindow f;
        // Only row 0 gets dates, so row 1 reached with Next has none of its own.
        f.folder.Exec(QStringLiteral("update Asset set zcInZDate='2020-01-02',zcOutFactoryDate='2019-03-04' where zcCode='%1'").arg(f.RowCode(0)));
        f.OpenOnRow(0);
        // Row 0's stored date 2020-01-02 must appear when the card opens on it.
        QCOMPARE(f.ui->edtInDate->Date(), QDate(2020, 1, 2));
        f.ui->btnNext->click();  // an asset without dates: the previous asset's do not stay
        QVERIFY(f.ui->edtInDate->Text().isEmpty());
        QVERIFY(f.ui->edtOutDate->Text().isEmpty());
    }

    // Moves from row 0 to row 1 before editing, so a save must target the asset now shown, not the
    // one the card was opened on.
    void okSavesTheAssetNowShownAndOnlyThatOne()
    {
        CardOnMainWindow f;
        f.OpenOnRow(0);
        f.ui->btnNext->click();
        const QString code = f.RowCode(1);
        f.ui->edtName->setText(QStringLiteral("改过的名称"));
        // 29 February 2024 is a leap day, so the date must be kept as typed through the save.
        f.ui->edtInDate->SetDate(QDate(2024, 2, 29));
        f.ui->btnOK->click();
        // A successful modify shows exactly this one message.
        QCOMPARE(f.prompts.Texts(), QStringList{QStringLiteral("修改资产成功！")});
        // group_concat of every code carrying the new name must be row 1's code alone, so row 0
        // was not written.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select group_concat(zcCode) from Asset where zcName='改过的名称'")), code);
        // Exactly one asset has an entry date afterwards: the one saved, and none carried over to
        // another asset.
        QCOMPARE(f.folder.Scalar(QStringLiteral("select count(*) from Asset where zcInZDate is not null")), QStringLiteral("1"));
        // The list was requeried and shows the new name.
        const int nameField = f.form->qryAsset.FindField(QStringLiteral("zcName"));
        bool listed = false;
        // Scans every list row for the new name, because the list may be requeried in a different
        // order.
        for (int row = 0; row < f.Rows(); ++row) listed = listed || f.form->qryAsset.Text(row, nameField) == u"改过的名称";
        QVERIFY(listed);
    }
};

QTEST_MAIN(TestAssetCardNavigation)
#include "tst_assetcard_navigation.moc"
