// Template files: the round trip, refusals that name the file, stored paths, display formats.
#include "platform/os/AppFolder.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/ValueFormat.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A template that sets every property away from its default.
ReportTemplate FullTemplate()
{
    ReportTemplate t;
    t.page.SetPaper(QStringLiteral("A5"));
    t.page.landscape = true;
    t.page.margins = QMarginsF(12.5, 8, 7.25, 15);
    t.page.labels = {3, 8, 63.5, 33.9, 2.5, 1};
    // One variable has a null value and one has a Chinese name and value, so the round trip has to
    // keep both.
    t.variables = {{QStringLiteral("mhtitleBQ"), QString()}, {QStringLiteral("单位"), QStringLiteral("本单位")}};

    ReportObject text;
    text.name = QStringLiteral("Memo1");
    text.rect = QRectF(1.5, 2, 40.25, 6);
    text.text = QStringLiteral("合计：[SUM(zcAmount)]");
    text.format = QStringLiteral(",0.00;-,0.00");
    text.font = {QStringLiteral("黑体"), 12, true, true, true};
    text.color = QColor(0x11, 0x22, 0x33);
    text.hAlign = HAlign::Right;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.frame = {true, false, true, true, 0.5};
    text.fill = QColor(0xEE, 0xEE, 0xEE);
    ReportObject line;
    line.type = ObjectType::Line;
    // The line has zero height, so the file must keep a rectangle that has no height at all.
    line.rect = QRectF(0, 8, 190, 0);
    line.lineWidth = 0.6;
    ReportObject rect;
    rect.type = ObjectType::Rectangle;
    rect.rect = QRectF(0, 0, 190, 8);
    rect.fill = QColor(Qt::yellow);
    ReportObject code;
    code.type = ObjectType::BarCode;
    code.rect = QRectF(5, 1, 50, 20);
    code.text = QStringLiteral("[zcCode]");
    code.symbology = Symbology::QrCode;
    code.showText = false;

    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.height = 20;
    title.objects = {text};
    // The group header gets only a condition and a page break, so the round trip also covers a
    // band left otherwise at its defaults.
    ReportBand group;
    group.kind = BandKind::GroupHeader;
    group.condition = QStringLiteral("[zcUseDepID]");
    group.newPage = true;
    ReportBand data;
    data.kind = BandKind::MasterData;
    data.height = 22;
    data.stretch = true;
    data.objects = {line, rect, code};
    // The bands are listed in print order, because loading sorts them into that order (see
    // bandsAreKeptInPrintOrder); in any other order, loaded == original would fail.
    t.bands = {title, group, data};
    return t;
}

// A failing QVERIFY here returns only from this helper; the failure is still recorded against the
// running test, which goes on to Load.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestReportTemplate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Pointing the program folder at the temporary directory lets the relative stored paths in
    // storedPathsFindTheTemplateInAnyLetterCase resolve inside it; the override holds for every
    // slot until cleanupTestCase.
    void initTestCase() { AppFolder::SetOverride(dir.path()); }
    void cleanupTestCase() { AppFolder::SetOverride(QString()); }

    void saveAndLoadKeepEverything()
    {
        const ReportTemplate original = FullTemplate();
        const QString path = dir.filePath(QStringLiteral("round.rmf"));
        TemplateFile::Save(original, path);
        const ReportTemplate loaded = TemplateFile::Load(path);
        // The whole template is compared, so a property that Save drops or Load misreads fails
        // here; the JSON checks below then pin the field names on disk without going through Load.
        QVERIFY(loaded == original);
        // The file is our documented JSON.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("fixedasset-report"));
        // FullTemplate sets landscape, so the page's orientation field must read "landscape".
        QCOMPARE(root.value(QStringLiteral("page")).toObject().value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    }

    void bandsAreKeptInPrintOrder()
    {
        ReportTemplate t;
        for (BandKind kind : {BandKind::PageFooter, BandKind::MasterData, BandKind::ReportTitle, BandKind::GroupFooter, BandKind::GroupHeader}) {
            ReportBand b;
            b.kind = kind;
            t.bands.push_back(b);
        }
        // The bands go in scrambled and come back from the JSON round trip sorted: title, group
        // header, master data, group footer, page footer.
        const ReportTemplate loaded = TemplateFile::FromJson(TemplateFile::ToJson(t));
        QList<BandKind> kinds;
        for (const ReportBand& b : loaded.bands) kinds << b.kind;
        QCOMPARE(kinds, (QList<BandKind>{BandKind::ReportTitle, BandKind::GroupHeader, BandKind::MasterData, BandKind::GroupFooter, BandKind::PageFooter}));
    }

    void aNewGroupIsTheInnermost()
    {
        ReportTemplate t;
        for (BandKind kind : {BandKind::GroupHeader, BandKind::MasterData, BandKind::GroupFooter}) {
            ReportBand b;
            b.kind = kind;
            b.condition = QStringLiteral("outer");
            t.bands.push_back(b);
        }
        ReportBand header;
        header.kind = BandKind::GroupHeader;
        header.condition = QStringLiteral("inner");
        ReportBand footer;
        footer.kind = BandKind::GroupFooter;
        footer.condition = QStringLiteral("inner");
        // The bands start as outer header (0), master data (1) and outer footer (2). AddBand
        // returns the index it inserted at, so the inner header lands at 1, just inside the outer
        // header.
        QCOMPARE(t.AddBand(header), 1);
        // The inner footer lands at 3, after the master data and before the outer footer, which
        // gives outer, inner, master (its condition is "outer"), inner, outer.
        QCOMPARE(t.AddBand(footer), 3);
        QStringList order;
        for (const ReportBand& b : t.bands) order << b.condition;
        QCOMPARE(order, (QStringList{"outer", "inner", "outer", "inner", "outer"}));
    }

    void pageSetupSurvivesThePrinterDialogsLayout_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("custom");
        QTest::newRow("A4 portrait") << QStringLiteral("A4") << false << QSizeF();
        QTest::newRow("A4 landscape") << QStringLiteral("A4") << true << QSizeF();
        QTest::newRow("B5 landscape") << QStringLiteral("B5") << true << QSizeF();
        QTest::newRow("custom label roll") << QStringLiteral("Custom") << false << QSizeF(100, 50);
    }
    void pageSetupSurvivesThePrinterDialogsLayout()
    {
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, custom);
        PageSetup page;
        QVERIFY(page.SetPaper(paper));
        // A default QSizeF is invalid, so only the custom row sets the width and height by hand
        // after SetPaper.
        if (custom.isValid()) {
            page.width = custom.width();
            page.height = custom.height();
        }
        page.landscape = landscape;
        page.margins = QMarginsF(15, 12, 10, 8);
        PageSetup back;
        // The page goes through the printer layout and back, and must come out with the same
        // paper, size, orientation and margins.
        back.FromPageLayout(page.ToPageLayout());
        QCOMPARE(back.paper, page.paper);
        QCOMPARE(back.PageSize(), page.PageSize());
        QCOMPARE(back.landscape, landscape);
        QCOMPARE(back.margins, page.margins);
    }

    void invalidFilesAreRefusedNamingTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        // A null QByteArray writes no file, so Load meets a missing path. The "empty" row is not
        // null, so it writes a file of zero bytes.
        QTest::newRow("missing") << QByteArray() << QStringLiteral("不存在");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("无效");
        QTest::newRow("not json") << QByteArray("\x01\x02RMF binary") << QStringLiteral("无效");
        QTest::newRow("other json") << QByteArray(R"({"a":1})") << QStringLiteral("不是本系统的报表模板");
        // This file carries the right format marker but an unknown band kind, and the message must
        // quote the bad value.
        QTest::newRow("unknown band") << QByteArray(R"({"format":"fixedasset-report","version":1,"bands":[{"kind":"Footer","height":5}]})")
                                      << QStringLiteral("Footer");
        QTest::newRow("negative height") << QByteArray(R"({"format":"fixedasset-report","version":1,"bands":[{"kind":"MasterData","height":-5}]})")
                                         << QStringLiteral("height");
    }
    void invalidFilesAreRefusedNamingTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        // The row name goes into the file name with its spaces turned to underscores, so "not
        // json" reads bad_not_json.rmf.
        const QString path = dir.filePath(QStringLiteral("bad_%1.rmf").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        if (!content.isNull()) Write(path, content);
        try {
            TemplateFile::Load(path);
            QFAIL("no error");
        } catch (const ReportError& e) {
            // The message has to name both the file and the reason; it is printed when either
            // check fails.
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    void aFailedLoadLeavesNoTemplateToPrint()
    {
        const QString good = dir.filePath(QStringLiteral("good.rmf"));
        TemplateFile::Save(FullTemplate(), good);
        Report report;
        // The first load succeeds, so the failed load below must clear a template that is really
        // there, not one that never loaded.
        report.LoadFromFile(good);
        QVERIFY(report.IsLoaded());
        QCOMPARE(report.FileName(), good);
        const QString missing = dir.filePath(QStringLiteral("Report/none.rmf"));
        try {
            report.LoadFromFile(missing);
            QFAIL("no error");
        } catch (const ReportError& e) {
            // A missing file gets this exact text, with the full path appended.
            QCOMPARE(e.message(), QStringLiteral("报表模板文件不存在：%1").arg(missing));
        }
        // A failed load drops the earlier template, its file name and its bands, so Prepare has
        // nothing to lay out and throws.
        QVERIFY(!report.IsLoaded());
        QVERIFY(report.FileName().isEmpty());
        QVERIFY(report.Template().bands.empty());
        QVERIFY_THROWS_EXCEPTION(ReportError, report.Prepare());
    }

    void storedPathsFindTheTemplateInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("relative, lower case folder") << QStringLiteral("report\\Asset.rmf");
        QTest::newRow("relative, upper case file") << QStringLiteral("Report\\ASSET.RMF");
        // The rows try backslash separators, other letter cases for the folder and the file, and
        // the program folder in front with mixed separators.
        QTest::newRow("program folder in front") << dir.path() + QStringLiteral("/report\\Asset.rmf");
    }
    void storedPathsFindTheTemplateInAnyLetterCase()
    {
        QFETCH(QString, path);
        QDir(dir.path()).mkpath(QStringLiteral("Report"));
        TemplateFile::Save(FullTemplate(), dir.filePath(QStringLiteral("Report/Asset.rmf")));
        Report report;
        report.LoadFromFile(path);
        // Every spelling must resolve to the file as it is spelled on disk, under the program
        // folder set in initTestCase.
        QCOMPARE(report.FileName(), dir.filePath(QStringLiteral("Report/Asset.rmf")));
        QVERIFY(report.Template() == FullTemplate());
    }

    void displayFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Going by these rows, the section after ';' is used for negatives and a leading comma
        // adds thousands separators, so 1234567.891 gives "1,234,567.89".
        QTest::newRow("thousands") << QVariant(1234567.891) << QStringLiteral(",0.00;-,0.00") << QStringLiteral("1,234,567.89");
        QTest::newRow("negative section") << QVariant(-1234.5) << QStringLiteral(",0.00;-,0.00") << QStringLiteral("-1,234.50");
        QTest::newRow("literal text") << QVariant(88.0) << QStringLiteral("合计：￥,0.00") << QStringLiteral("合计：￥88.00");
        // The per cent sign is printed as it stands, without scaling by 100: 6 gives "6.00%", not
        // "600.00%".
        QTest::newRow("per cent is literal") << QVariant(6) << QStringLiteral("0.00%") << QStringLiteral("6.00%");
        // The double sum is 0.30000000000000004, and with no format it must still print as "0.3".
        QTest::newRow("plain double") << QVariant(0.1 + 0.2) << QString() << QStringLiteral("0.3");
        // Here mm gives the month: 2024-03-05 07:08:09 prints 03 for it, not the minutes' 08.
        QTest::newRow("date pattern") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))) << QStringLiteral("yyyy年mm月dd日")
                                      << QStringLiteral("2024年03月05日");
        // A time of midnight prints the date alone, while a time of day also prints the time.
        QTest::newRow("plain date") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QString() << QStringLiteral("2024-03-05");
        QTest::newRow("plain date time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))) << QString()
                                         << QStringLiteral("2024-03-05 07:08:09");
        // A pattern that does not fit the value's type leaves the value's plain text: a date
        // pattern on a number, a number format on text.
        QTest::newRow("date pattern leaves numbers") << QVariant(12.5) << QStringLiteral("yyyy-mm-dd") << QStringLiteral("12.5");
        QTest::newRow("number format leaves texts") << QVariant(QStringLiteral("abc")) << QStringLiteral("0.00") << QStringLiteral("abc");
        QTest::newRow("null") << QVariant() << QStringLiteral("0.00") << QString();
        // 1900-01-01 prints nothing, with or without a pattern; 1900-01-02 prints as a normal
        // date.
        QTest::newRow("no date prints empty") << QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0))) << QStringLiteral("yyyy-mm-dd")
                                              << QString();
        QTest::newRow("no date without a pattern") << QVariant(QDate(1900, 1, 1)) << QString() << QString();
        QTest::newRow("the day after is a date") << QVariant(QDate(1900, 1, 2)) << QString() << QStringLiteral("1900-01-02");
    }
    void displayFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(ValueFormat(format).Text(value), expected);
    }

    void referencesInTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("literal only") << QStringLiteral("资产清单") << QStringLiteral("资产清单");
        // A bracketed name goes to the OnGetValue callback below, which returns it wrapped in
        // angle brackets.
        QTest::newRow("variable") << QStringLiteral("[单位]固定资产") << QStringLiteral("<单位>固定资产");
        // A bracket that never closes stays literal text.
        QTest::newRow("unclosed bracket") << QStringLiteral("a[b") << QStringLiteral("a[b");
        // Only the outer brackets form the reference, and SUM over [x] yields 0 in this report,
        // which has no data set.
        QTest::newRow("nested brackets") << QStringLiteral("[SUM([x])]") << QStringLiteral("0");
        // page# and TotalPages are built-ins that don't reach the callback; this one-page report
        // prints "1/1".
        QTest::newRow("built-ins") << QStringLiteral("[page#]/[TotalPages]") << QStringLiteral("1/1");
        // Empty brackets are not left literal: they reach the callback, which returns "<>".
        QTest::newRow("empty brackets") << QStringLiteral("[]x") << QStringLiteral("<>x");
    }
    void referencesInTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ReportObject o;
        o.rect = QRectF(0, 0, 100, 6);
        o.text = text;
        ReportBand band;
        band.kind = BandKind::ReportTitle;
        band.objects = {o};
        ReportTemplate t;
        t.bands = {band};
        Report report;
        report.SetTemplate(t);
        // The callback accepts every name, so any reference that is not a built-in resolves to its
        // name in angle brackets.
        report.SetOnGetValue([](const QString& name, QVariant& value) {
            value = QStringLiteral("<%1>").arg(name);
            return true;
        });
        // The title band holds a single object, so page 0 yields exactly one text.
        QCOMPARE(report.Prepare().Texts(0), QStringList{expected});
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the .moc include below is needed for its
// slots to run.
QTEST_MAIN(TestReportTemplate)
#include "tst_report_template.moc"
