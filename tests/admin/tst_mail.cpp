#include "admin/u_OnLineAsk.h"
#include "ui_u_OnLineAsk.h"
#include "ModalHelper.h"
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "platform/mail/MailMessage.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port on 127.0.0.1 that refuses connections for as long as the object lives: the socket is
// bound (so no one else gets the port) but never listens.
class RefusingPort {
public:
    // The socket is made in the initializer so the destructor can tell by fd whether to close it.
    // Binding port 0 lets the system pick a free port, which getsockname reads back; any failure
    // leaves port at 0, which the test checks.
    RefusingPort() : fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname both reads and updates this length.
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (fd >= 0) close(fd);
    }
    // Copying is deleted so two objects never close the same descriptor.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    quint16 port = 0;  // 0 when no port could be bound

private:
    int fd;
};

// A real SMTP server on 127.0.0.1 that wants AUTH (without TLS) from one account, refuses
// recipients whose name starts with "nobody", writes each message it accepts, decoded, as one
// JSON line and notes every login attempt in a second file.
// The server binds a port of the system's choice and reports it as "READY <port>".
const char* const ServerScript = R"PY(
import asyncio, json, sys
from email import message_from_bytes, policy
from aiosmtpd.smtp import SMTP, AuthResult

out, user, password = sys.argv[1], sys.argv[2], sys.argv[3]

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("nobody"):
            return "550 no such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        msg = message_from_bytes(envelope.original_content, policy=policy.default)
        record = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                  "subject": str(msg["subject"]), "from": str(msg["from"]), "to": str(msg["to"]),
                  "body": msg.get_content(), "mechanism": getattr(session, "mechanism", ""),
                  "peer_port": session.peer[1]}
        with open(out, "a", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")
        return "250 OK"

def authenticator(server, session, envelope, mechanism, auth_data):
    with open(out + ".auth", "a", encoding="utf-8") as f:
        f.write(mechanism + "\n")
    ok = auth_data.login == user.encode() and auth_data.password == password.encode()
    if ok:
        session.mechanism = mechanism
    return AuthResult(success=ok, handled=False)  # a refusal is answered with 535

async def serve():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Handler(), authenticator=authenticator, auth_required=True, auth_require_tls=False),
        host="127.0.0.1", port=0)
    print("READY", server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)  # until the test closes our input
    server.close()

asyncio.run(serve())
)PY";

// Runs ServerScript under python3 for as long as the object lives. The constructor blocks until
// the script prints its port, and the destructor ends it by closing its standard input.
class SmtpServer {
public:
    SmtpServer()
    {
        // The script lives in dir_, so it is removed with the temporary directory.
        QFile script(dir_.filePath("server.py"));
        script.open(QIODevice::WriteOnly);
        script.write(ServerScript);
        script.close();
        // Arguments follow the script's sys.argv order: output file, user, password. "asker" and
        // "secret123" match the User written by WriteMailIni and the password the tests pass.
        process_.start("/usr/bin/python3", {script.fileName(), Received(), "asker", "secret123"});
        QByteArray output;
        // Each wait allows 10 seconds for more output; if none comes or the process ends, the loop
        // exits with port still 0, so Ready() is false.
        while (process_.waitForReadyRead(10000)) {
            output += process_.readAllStandardOutput();
            // Output may arrive in pieces, so it is gathered until a full line is seen. Example:
            // "READY 40123\n" gives mid(6) "40123\n", trimmed and parsed to 40123.
            if (output.startsWith("READY ") && output.endsWith('\n')) {
                port = quint16(output.mid(6).trimmed().toUInt());
                return;
            }
        }
        qWarning() << process_.readAllStandardError();
    }
    ~SmtpServer()
    {
        // Closing stdin ends the script's blocking read, after which it closes its server and
        // exits; kill is the fallback after 5 seconds.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool Ready() const { return process_.state() == QProcess::Running && port != 0; }
    QString Received() const { return dir_.filePath("received.jsonl"); }
    // The script's authenticator appends to this file on every attempt, successful or not, so its
    // existence means a password was sent.
    bool LoginAttempted() const { return QFile::exists(Received() + ".auth"); }
    // Returns one object per non-empty line; the empty piece after the final newline is skipped,
    // and a missing file means no message was accepted.
    QList<QJsonObject> Messages() const
    {
        QList<QJsonObject> messages;
        QFile file(Received());
        if (!file.open(QIODevice::ReadOnly)) return messages;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty()) messages << QJsonDocument::fromJson(line).object();
        return messages;
    }

    quint16 port = 0;

private:
    // Declared before process_, so members are destroyed in reverse order and the directory
    // outlives the process.
    QTemporaryDir dir_;
    QProcess process_;
};

// The test server has no TLS, so the settings allow a plain login unless told otherwise.
void WriteMailIni(TestAppFolder& folder, quint16 port, const QString& password, const QString& support = "support@example.com",
                  bool allowPlainLogin = true)
{
    QFile ini(folder.File("Mail.Ini"));
    // A failing QVERIFY returns from this helper only, but the test is still marked failed.
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The first arg fills %1 with the port and the two-argument arg fills %2 and %3 with password
    // and support address.
    ini.write(QStringLiteral("[SMTP]\nHost=127.0.0.1\nPort=%1\nUser=asker\nPassword=%2\nSender=asker@example.com\nSupport=%3\n")
                  .arg(port)
                  .arg(password, support)
                  .toUtf8());
    // Left out when allowPlainLogin is false, which the refusal rows use to check that a server
    // without TLS gets no password.
    if (allowPlainLogin) ini.write("AllowPlainLogin=1\n");
}

// Fills contact (Edit2) and question (Memo1) and clicks Button1. The tests check prompts and the
// server right after this returns, so the whole send is expected to finish inside the click.
void Ask(Tfrm_OnLineAsk& dialog, const QString& contact, const QString& question)
{
    dialog.FormShow();
    dialog.show();
    dialog.Form()->Edit2->setText(contact);
    dialog.Form()->Memo1->setPlainText(question);
    dialog.Form()->Button1->click();
}

// Turns a mail body into lines for comparison. Example: "a\r\nb\r\n" becomes "a\nb\n", then
// "a\nb", then {"a", "b"}; without the chop the list would end with an empty string.
QStringList Lines(const QJsonValue& body)
{
    QString text = body.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

}  // namespace

class TestMail : public QObject {
    Q_OBJECT
private slots:
    void theQuestionReachesTheSupportMailbox()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        SmtpServer server;
        QVERIFY(server.Ready());
        WriteMailIni(folder, server.port, "secret123");
        Tfrm_OnLineAsk dialog;
        // The contact's outer spaces are expected to be trimmed, while the question's spaces are
        // kept on both lines. The line starting with "." must arrive unchanged, which SMTP dot
        // handling puts at risk.
        Ask(dialog, " 13800000000 ", "  第一行 'x' \n. 第二行  ");
        QCOMPARE(dialog.Form()->Edit1->text(), QStringLiteral("沐衡固定资产管理软件V5.0版本"));
        QCOMPARE(prompts.Texts(), QStringList{"发送成功，我们会在24小时内给予回复 "});
        // A successful send hides the dialog and clears both inputs.
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.Form()->Edit2->text().isEmpty());
        QVERIFY(dialog.Form()->Memo1->toPlainText().isEmpty());

        const QList<QJsonObject> received = server.Messages();
        QCOMPARE(received.size(), 1);
        const QJsonObject mail = received[0];
        QCOMPARE(mail["subject"].toString(), QStringLiteral("软件咨询"));
        QCOMPARE(mail["mail_from"].toString(), QStringLiteral("asker@example.com"));
        QCOMPARE(mail["from"].toString(), QStringLiteral("asker@example.com"));
        QCOMPARE(mail["rcpt_tos"].toArray(), QJsonArray{"support@example.com"});
        QCOMPARE(mail["mechanism"].toString(), QStringLiteral("LOGIN"));
        QCOMPARE(Lines(mail["body"]), (QStringList{"软件版本：沐衡固定资产管理软件V5.0版本", "咨询来源：13800000000", "",
                                                  "  第一行 'x' ", ". 第二行  "}));
    }

    // Two sends from one dialog must yield two messages, each with one recipient, over separate
    // connections.
    void eachSendStartsAFreshConnectionToOneRecipient()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        SmtpServer server;
        QVERIFY(server.Ready());
        WriteMailIni(folder, server.port, "secret123");
        Tfrm_OnLineAsk dialog;
        Ask(dialog, "a@b.c", "一");
        Ask(dialog, "a@b.c", "二");
        const QList<QJsonObject> received = server.Messages();
        QCOMPARE(received.size(), 2);
        for (const QJsonObject& mail : received) QCOMPARE(mail["rcpt_tos"].toArray().size(), 1);
        // peer_port is the client's source port as the server saw it, so different values mean two
        // TCP connections.
        QVERIFY(received[0]["peer_port"] != received[1]["peer_port"]);
        QCOMPARE(prompts.messages.size(), 2);
    }

    // setup chooses how Mail.Ini is written; loginAttempted says whether the server's login log
    // should exist afterwards.
    void connectionFailuresKeepTheQuestion_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("loginAttempted");
        // "none" matches no branch below, so no Mail.Ini is written.
        QTest::newRow("no Mail.Ini") << "none" << false;
        QTest::newRow("login refused") << "wrong password" << true;
        QTest::newRow("no server listening") << "closed port" << false;
        // The password is not sent to a server without TLS unless Mail.Ini allows it.
        QTest::newRow("server without TLS") << "plain not allowed" << false;
        // The ini is written without AllowPlainLogin, then "AllowPlainLogin=yes" is appended, so
        // this row expects that only the value 1 permits a plain login.
        QTest::newRow("AllowPlainLogin other than 1") << "plain allowed=yes" << false;
    }
    void connectionFailuresKeepTheQuestion()
    {
        QFETCH(QString, setup);
        QFETCH(bool, loginAttempted);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        SmtpServer server;
        QVERIFY(server.Ready());
        if (setup == "wrong password") WriteMailIni(folder, server.port, "secret124");
        // Made for every row but used only by "closed port".
        RefusingPort closed;
        QVERIFY(closed.port != 0);
        if (setup == "closed port") WriteMailIni(folder, closed.port, "secret123");
        if (setup.startsWith("plain")) WriteMailIni(folder, server.port, "secret123", "support@example.com", false);
        if (setup == "plain allowed=yes") {
            QFile ini(folder.File("Mail.Ini"));
            QVERIFY(ini.open(QIODevice::Append));
            ini.write("AllowPlainLogin=yes\n");
        }
        Tfrm_OnLineAsk dialog;
        Ask(dialog, "a@b.c", "问题");
        QCOMPARE(prompts.Texts(), QStringList{"连接失败,请检查网络再重试!"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Form()->Edit2->text(), QStringLiteral("a@b.c"));
        QCOMPARE(dialog.Form()->Memo1->toPlainText(), QStringLiteral("问题"));
        QVERIFY(server.Messages().isEmpty());
        // Separates the wrong-password row, where credentials reached the server, from rows where
        // the client never tried to log in.
        QCOMPARE(server.LoginAttempted(), loginAttempted);
    }

    // A support address starting with "nobody" gets 550 from handle_RCPT after a successful login,
    // so this row expects the send-failure prompt rather than the connection-failure one.
    void refusedMessageKeepsTheQuestionForAnotherTry()
    {
        TestAppFolder folder;
        ScriptedPrompts prompts;
        SmtpServer server;
        QVERIFY(server.Ready());
        WriteMailIni(folder, server.port, "secret123", "nobody@example.com");
        Tfrm_OnLineAsk dialog;
        Ask(dialog, "a@b.c", "问题");
        QCOMPARE(prompts.Texts(), QStringList{"发送失败!"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Form()->Memo1->toPlainText(), QStringLiteral("问题"));
    }

    void blankContactOrQuestionIsRefused_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::newRow("contact") << "   " << "问题" << "请填写您的联系方式";
        // Tabs and newlines count as blank as well as spaces.
        QTest::newRow("question") << "a@b.c" << " \n\t " << "请填写要咨询的内容";
    }
    void blankContactOrQuestionIsRefused()
    {
        QFETCH(QString, contact);
        QFETCH(QString, question);
        QFETCH(QString, message);
        TestAppFolder folder;
        ScriptedPrompts prompts;
        // No server and no Mail.Ini exist here, so the expected prompt shows that blank input is
        // refused before any connection is tried.
        Tfrm_OnLineAsk dialog;
        Ask(dialog, contact, question);
        QCOMPARE(prompts.Texts(), QStringList{message});
        QVERIFY(dialog.isVisible());
    }

    // ShowOnLineAsk is expected to create one dialog parented to the given widget and reuse it on
    // the next call with its text kept. Destroying the owner, and with it the child dialog, must
    // leave frm_OnLineAsk null.
    void oneDialogOwnedByTheMainWindowKeepsItsText()
    {
        TestAppFolder folder;
        auto owner = std::make_unique<QWidget>();
        // The callback gets the modal widget that ShowOnLineAsk opens, fills it, and closes it
        // with Button2 instead of sending.
        auto fill = OnNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<Tfrm_OnLineAsk*>(w);
            dialog->Form()->Edit2->setText("a@b.c");
            dialog->Form()->Memo1->setPlainText("问题");
            dialog->Form()->Button2->click();
        });
        ShowOnLineAsk(owner.get());
        Tfrm_OnLineAsk* first = frm_OnLineAsk;
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), owner.get());
        QString contact, question;
        auto read = OnNextModal([&](QWidget* w) {
            auto* dialog = qobject_cast<Tfrm_OnLineAsk*>(w);
            contact = dialog->Form()->Edit2->text();
            question = dialog->Form()->Memo1->toPlainText();
            dialog->Form()->Button2->click();
        });
        ShowOnLineAsk(owner.get());
        QCOMPARE(frm_OnLineAsk, first);
        QCOMPARE(contact, QStringLiteral("a@b.c"));
        QCOMPARE(question, QStringLiteral("问题"));
        owner.reset();
        QVERIFY(!frm_OnLineAsk);
    }

    void headerValuesCannotAddHeaders()
    {
        MailMessage message;
        message.Subject = "软件咨询\r\nBcc: x@y.z";
        message.From = "a@b.c\nBcc: x@y.z";
        message.SetRecipients("s@t.u; v@w.x");
        message.Body << "正文";
        const QByteArray encoded = message.Encoded();
        // The headers are everything before the first blank line. Splitting on '\n' inspects the
        // start of every line, so a CR or LF from Subject or From that began a new "Bcc" header
        // would be caught.
        const QByteArray headers = encoded.left(encoded.indexOf("\r\n\r\n"));
        for (const QByteArray& line : headers.split('\n')) QVERIFY2(!line.startsWith("Bcc"), line.constData());
        QCOMPARE(message.Recipients, (QStringList{"s@t.u", "v@w.x"}));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestMail)
#include "tst_mail.moc"
