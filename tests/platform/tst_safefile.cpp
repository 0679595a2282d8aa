// Every kind of file the program writes, on a full disk: the earlier file stays byte for byte, no
// temporary file is left beside it, and the message names the file in Chinese.
#include "FileSizeLimit.h"
#include "ReportBuilders.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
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
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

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

// A small database to copy, made once for the run.
QString SourceDatabase()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("source.mdb"));
    if (!QFileInfo::exists(path)) {
        const QString script = dir.filePath(QStringLiteral("source.sql"));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) f.write("create table Asset(zcName); insert into Asset values('桌子');");
        f.close();
        DatabaseFile::Create(path, {script});
    }
    return path;
}

void BackUpDatabase(const QString& target)
{
    Connection source;
    source.Open(SourceDatabase());
    DatabaseFile::Backup(source, target);
}

// The kinds of writer: bytes written whole, a file a library writes to the staged path, and a
// copy of a database.
void AddWriters()
{
    QTest::addColumn<Writer>("write");
    QTest::newRow("bytes") << Writer([](const QString& p) { SafeFile::Write(p, "new"); });
    QTest::newRow("workbook") << Writer(WriteWorkbook);
    QTest::newRow("database copy") << Writer(BackUpDatabase);
}

int Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void SetMode(const QString& path, int mode) { QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0); }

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

    // Whatever writes it, a file keeps who may read it: the copy of the database with the
    // operators' password hashes in it stays the owner's alone.
    void aReplacingFileOfAnyWriterKeepsTheMode_data() { AddWriters(); }
    void aReplacingFileOfAnyWriterKeepsTheMode()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        SafeFile::Write(path, "old");
        SetMode(path, 0600);
        QCOMPARE(FailureOf(write, path), QString());
        QVERIFY(Read(path) != "old");
        QCOMPARE(Mode(path), 0600);
    }

    // While it is being written, the new file is no more open than the one it replaces.
    void aFileBeingWrittenIsNoMoreOpenThanItsTarget()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("backup.bak"));
        SafeFile::Write(path, "old");
        SetMode(path, 0600);
        SafeFile::Staged staged(path, QStringLiteral("part"));
        staged.TakeModeOf(SourceDatabase());
        QCOMPARE(Mode(staged.Path()), 0600);
    }

    // A new copy of the database is as private as the database itself.
    void aNewCopyOfTheDatabaseTakesItsMode()
    {
        QTemporaryDir dir;
        SetMode(SourceDatabase(), 0600);
        const auto restore = qScopeGuard([] { SetMode(SourceDatabase(), 0644); });
        BackUpDatabase(dir.filePath(QStringLiteral("backup.bak")));
        QCOMPARE(Mode(dir.filePath(QStringLiteral("backup.bak"))), 0600);
        // A copy of another file, made to replace the database, takes the database's mode.
        const QString other = dir.filePath(QStringLiteral("other.bak"));
        QVERIFY(QFile::copy(SourceDatabase(), other));
        SetMode(other, 0644);
        DatabaseFile::CopyFile(other, dir.filePath(QStringLiteral("staged")), SourceDatabase());
        QCOMPARE(Mode(dir.filePath(QStringLiteral("staged"))), 0600);
    }

    // A symbolic link is written through: the file it points to gets the new content and keeps its
    // mode, the link stays a link, and nothing temporary is left in either folder.
    void aLinkIsWrittenThrough_data() { AddWriters(); }
    void aLinkIsWrittenThrough()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString real = dir.filePath(QStringLiteral("real/file"));
        const QString link = dir.filePath(QStringLiteral("link"));
        SafeFile::Write(real, "old");
        SetMode(real, 0600);
        QVERIFY(QFile::link(QStringLiteral("real/file"), link));  // relative, as links often are
        QCOMPARE(FailureOf(write, link), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(Read(real) != "old");
        QCOMPARE(Read(link), Read(real));
        QCOMPARE(Mode(real), 0600);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"link"});
        QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
    }

    // A file or folder without write permission is refused as the system refuses it, for root as
    // for anyone: the earlier file stays and nothing is left beside it.
    void aFileThatMayNotBeChangedIsRefused_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<bool>("folderReadOnly");
        const Writer bytes = [](const QString& p) { SafeFile::Write(p, "new"); };
        QTest::newRow("bytes, read-only file") << bytes << false;
        QTest::newRow("bytes, read-only folder") << bytes << true;
        QTest::newRow("workbook, read-only file") << Writer(WriteWorkbook) << false;
        QTest::newRow("database copy, read-only file") << Writer(BackUpDatabase) << false;
        QTest::newRow("database copy, read-only folder") << Writer(BackUpDatabase) << true;
    }
    void aFileThatMayNotBeChangedIsRefused()
    {
        QFETCH(Writer, write);
        QFETCH(bool, folderReadOnly);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        const QString path = folder + QStringLiteral("/file");
        QVERIFY(QDir().mkpath(folder));
        SafeFile::Write(path, "old");
        const auto writable = qScopeGuard([&] { SetMode(folder, 0755); });
        SetMode(folderReadOnly ? folder : path, folderReadOnly ? 0555 : 0444);
        QCOMPARE(FailureOf(write, path), QStringLiteral("无法写入文件“%1”：没有写入权限，原文件未改变。").arg(path));
        QCOMPARE(Read(path), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"file"});
    }

    // A removal counts as done once nothing is left under the name: a file that was not there is
    // gone, a folder of that name stays and is named as such, a link goes without what it names.
    void removeSaysWhetherTheNameIsGone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("a file") << "file" << 0;
        QTest::newRow("nothing there") << "none" << 0;
        QTest::newRow("a folder") << "folder" << int(EISDIR);
        QTest::newRow("a link") << "link" << 0;
    }
    void removeSaysWhetherTheNameIsGone()
    {
        QFETCH(QString, kind);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.jpg"));
        const QString other = dir.filePath(QStringLiteral("other.jpg"));
        SafeFile::Write(other, "picture");
        if (kind == u"file") SafeFile::Write(path, "picture");
        if (kind == u"folder") QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        if (kind == u"link") QVERIFY(QFile::link(QStringLiteral("other.jpg"), path));
        QCOMPARE(SafeFile::Remove(path), error);
        QCOMPARE(QFileInfo::exists(path), error != 0);
        QCOMPARE(Read(other), QByteArray("picture"));
        if (error) QCOMPARE(SafeFile::Reason(error), QStringLiteral("同名的文件夹已存在"));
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
