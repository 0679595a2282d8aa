// Every kind of file the program writes, on a full disk: the earlier file stays byte for byte, no
// temporary file is left beside it, and the message names the file in Chinese.
#include "FileSizeLimit.h"
#include "ReportBuilders.h"
#include "platform/excel/ExcelWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/os/SafeFile.h"
#include "platform/report/PreparedFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

using Writer = std::function<void(const QString& path)>;

// Texts that do not compress away, so that every kind of file outgrows the limit.
QString Filler(int i) { return QStringLiteral("资产%1-%2").arg(i).arg(quint64(i) * 2654435761u % 1000003u, 7, 16, QChar(u'0')); }

PreparedReport ManyItems()
{
    PreparedReport report;
    const auto style = MakeStyle(Text(0, 20, QString()));
    for (int p = 0; p < 8; ++p) {
        PreparedPage page;
        page.size = QSizeF(210, 297);
        for (int i = 0; i < 60; ++i) {
            PreparedItem item;
            item.rect = QRectF(10 + (i % 4) * 45, 10 + (i / 4) * 8, 44, 6);
            item.text = Filler(p * 100 + i);
            item.style = style;
            item.bandIndex = p * 100 + i / 4;
            item.row = i / 4;
            page.items.push_back(item);
        }
        report.AddPage(page);
    }
    return report;
}

ReportTemplate ManyObjects()
{
    std::vector<ReportObject> objects;
    for (int i = 0; i < 200; ++i) objects.push_back(Text(i % 150, 20, Filler(i)));
    ReportTemplate t;
    t.bands = {Band(BandKind::MasterData, 8, objects)};
    return t;
}

void WriteIni(const QString& path)
{
    IniFile ini(path);
    for (int i = 0; i < 400; ++i) ini.WriteString(QStringLiteral("Layout"), QStringLiteral("Key%1").arg(i), Filler(i));
    ini.UpdateFile();
}

void WriteWorkbook(const QString& path)
{
    ExcelWriter writer(path);
    writer.AddSheet();
    for (int i = 0; i < 2000; ++i) writer.WriteRow({Filler(i), i * 1.5});
    writer.Close();
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The message of whatever the writer throws.
QString FailureOf(const Writer& write, const QString& path)
{
    try {
        write(path);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace

class TestSafeFile : public QObject {
    Q_OBJECT

private slots:
    void aFullDiskLeavesTheEarlierFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QString>("reason");  // what the message says beside the file's name
        QTest::newRow("ini") << "Config.Ini" << Writer(WriteIni) << "磁盘空间不足";
        QTest::newRow("template") << "Asset.rmf"
                                  << Writer([](const QString& p) { TemplateFile::Save(ManyObjects(), p); }) << "磁盘空间不足";
        QTest::newRow("prepared report")
            << "report.rmp" << Writer([](const QString& p) { PreparedFile::Save(ManyItems(), p); }) << "磁盘空间不足";
        QTest::newRow("csv") << "list.csv" << Writer([](const QString& p) { ReportExport::WriteCsv(ManyItems(), p); })
                             << "磁盘空间不足";
        QTest::newRow("pdf") << "list.pdf" << Writer([](const QString& p) { ReportExport::WritePdf(ManyItems(), p); })
                             << "磁盘空间不足";
        QTest::newRow("xlsx, report") << "list.xlsx"
                                      << Writer([](const QString& p) { ReportExport::WriteExcel(ManyItems(), p); }) << "磁盘空间不足";
        QTest::newRow("xlsx, grid") << "grid.xlsx" << Writer(WriteWorkbook) << "磁盘空间不足";
        QTest::newRow("bytes") << "00001/a.jpg"
                               << Writer([](const QString& p) { SafeFile::Write(p, QByteArray(100000, 'x')); }) << "磁盘空间不足";
    }

    void aFullDiskLeavesTheEarlierFile()
    {
        QFETCH(QString, name);
        QFETCH(Writer, write);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("the earlier file");
        }
        const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);

        QString message;
        {
            FileSizeLimit full(4096);
            message = FailureOf(write, path);
        }
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(name + ": " + message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Unknown error")), qPrintable(message));
        QCOMPARE(Read(path), QByteArray("the earlier file"));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), before);

        // With room on the disk the same write replaces the file, again without a trace beside it.
        QCOMPARE(FailureOf(write, path), QString());
        QVERIFY(Read(path).size() > 4096);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // A replaced file keeps who may read and write it.
    void aReplacedFileKeepsItsPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Config.Ini"));
        SafeFile::Write(path, "a");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        SafeFile::Write(path, "b");
        QCOMPARE(Read(path), QByteArray("b"));
        QCOMPARE(int(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther)), 0);
    }

    void aFolderThatIsNotThereIsSaid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/Config.Ini"));
        QCOMPARE(FailureOf([](const QString& p) { SafeFile::Write(p, "x"); }, path),
                 QStringLiteral("无法写入文件“%1”：文件夹不存在，原文件未改变。").arg(path));
    }
};

QTEST_MAIN(TestSafeFile)
#include "tst_safefile.moc"
