#include "ScriptedPrompts.h"
#include "platform/ui/ChineseLocale.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/ImageComboBox.h"
#include <QApplication>
#include <QTest>

class TestUi : public QObject {
    Q_OBJECT
private slots:
    void guardedShowsTheMessageAndStops()
    {
        ScriptedPrompts prompts;
        bool after = false;
        QVERIFY(!Guarded([&] {
            throw std::runtime_error("磁盘已满");
            after = true;
        }));
        QVERIFY(!after);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].text, QStringLiteral("磁盘已满"));
        QCOMPARE(prompts.messages[0].icon, Prompts::Error);
        QVERIFY(Guarded([] {}));
        QCOMPARE(prompts.messages.size(), 1);
    }

    void hourGlassNestsAndRestores()
    {
        QVERIFY(!QApplication::overrideCursor());
        {
            HourGlass outer;
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                HourGlass inner;
            }
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            try {
                HourGlass thrown;
                throw 1;
            } catch (int) {
            }
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void delphiDateFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << QStringLiteral("yyyy-mm-dd") << QStringLiteral("2024-03-05");
        QTest::newRow("date time") << QStringLiteral("yyyy-mm-dd hh:nn:ss") << QStringLiteral("2024-03-05 07:08:09");
        QTest::newRow("compact") << QStringLiteral("yyyymmddhhnnss") << QStringLiteral("20240305070809");
    }
    void delphiDateFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Formats::DateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), pattern), expected);
    }

    void trimControls() { QCOMPARE(Formats::TrimControls(QStringLiteral("\t a b \r\n")), QStringLiteral("a b")); }

    // Qt's own dialogs take their dates, sizes and buttons from the default locale and translator.
    void chineseLocaleForQtsOwnDialogs()
    {
        ChineseLocale::Install(*qApp);
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QVERIFY(QLocale().toString(QDate(2024, 3, 5), QLocale::LongFormat).contains(u'年'));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    void imageListsKnowTheirSizes()
    {
        QVERIFY(!ImageLists::Common(45).isNull());
        QVERIFY(!ImageLists::Common(118).isNull());
        QVERIFY(ImageLists::Common(119).isNull());
        QVERIFY(ImageLists::Large(96).isNull() == false);
        QVERIFY(ImageLists::Large(97).isNull());
    }

    void imageComboValues()
    {
        ImageComboBox combo;
        combo.AddItem(QString(), QVariant(), -1);
        combo.AddItem(QStringLiteral("购入"), QStringLiteral("1"), 45);
        combo.AddItem(QStringLiteral("自建"), QStringLiteral("2"), 45);
        QVERIFY(combo.Value().isNull());
        QCOMPARE(combo.Text(), QString());
        combo.SetValue(2);
        QCOMPARE(combo.Text(), QStringLiteral("自建"));
        QCOMPARE(combo.Value().toString(), QStringLiteral("2"));
        combo.SetValue(QStringLiteral("99"));  // a deleted entry's ID: kept, nothing shown
        QCOMPARE(combo.Value().toString(), QStringLiteral("99"));
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.Text(), QString());
        combo.setCurrentIndex(1);
        QCOMPARE(combo.Value().toString(), QStringLiteral("1"));
        combo.SetValue(QStringLiteral("99"));
        combo.ClearValue();
        QVERIFY(combo.Value().isNull());
        combo.SetValue(QVariant());
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.ItemImage(1), 45);
    }
};

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
