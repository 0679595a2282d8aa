#include "TestAppFolder.h"
#include "core/uStartupScript.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program itself, started without a screen through FIXEDASSET_SCRIPT, on good and bad folders.
namespace {

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    bool mainWindowShown = false;
    QStringList boxes;  // the "[caption] text" lines of standard error
};

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

Outcome Start(const QString& folder, const QByteArray& login)
{
    QTemporaryDir scriptDir;
    const QString script = scriptDir.filePath(QStringLiteral("start.txt"));
    WriteBytes(script, "folder=" + folder.toUtf8() + "\n" + login);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(StartupScript::VariableName(), script);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(FIXEDASSET_EXE), {});
    Outcome outcome;
    outcome.finished = process.waitForFinished(60000);
    if (!outcome.finished) process.kill();
    outcome.exitCode = process.exitCode();
    outcome.mainWindowShown = process.readAllStandardOutput().contains("main window shown");
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith(u'[')) outcome.boxes << line;
    return outcome;
}

const QByteArray Admin = "operator=01\npassword=admin\n";

}  // namespace

class TestStartupSeam : public QObject {
    Q_OBJECT
private slots:
    void loginFromTheScriptOpensTheMainWindow()
    {
        TestAppFolder folder(false);
        const Outcome run = Start(folder.Path(), Admin);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.mainWindowShown);
        QCOMPARE(run.boxes, QStringList());
        QVERIFY(ReadBytes(folder.File(QStringLiteral("Config.Ini"))).contains("Provider=Microsoft.Jet.OLEDB.4.0"));
    }

    // The seam is no way in: the password is checked as at the dialog, and without an operator the
    // login is cancelled. Neither gets to the main window, and neither is an error.
    void loginIsCheckedOrCancelled_data()
    {
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("wrong password") << QByteArray("operator=01\npassword=admin2\n") << QStringList{"[提示] 用户名或密码不正确！"};
        QTest::newRow("unknown operator") << QByteArray("operator=99\npassword=admin\n") << QStringList{"[提示] 请选择用户名！"};
        QTest::newRow("cancel") << QByteArray() << QStringList();
    }
    void loginIsCheckedOrCancelled()
    {
        QFETCH(QByteArray, login);
        QFETCH(QStringList, boxes);
        TestAppFolder folder(false);
        const Outcome run = Start(folder.Path(), login);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.mainWindowShown);
        QCOMPARE(run.boxes, boxes);
    }

    void unreadableScriptStopsTheStart()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(StartupScript::VariableName(), QStringLiteral("/nonexistent/start.txt"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FIXEDASSET_EXE), {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("/nonexistent/start.txt")));
    }
};

QTEST_MAIN(TestStartupSeam)
#include "tst_startupseam.moc"
