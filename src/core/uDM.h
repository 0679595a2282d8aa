#pragma once
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include <QObject>
#include <QString>

// The logged-in operator.
struct TLoginInfo {
    QString UserCode;
    QString UserName;
    QString Password;
};
extern TLoginInfo LoginInfo;

// The data module: the one database connection of the run and its scratch query.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    Connection AdoConn;
    Query qryPub;
    QString AppPath;  // the program folder, with a trailing separator
    QString ConnectionString;

    void DataModuleCreate();
    bool Connect();
    void NextAssetCode(QString& NewCode);
    // Brings an older database file up to date and checks that it holds every table and column of
    // this program; throws after closing the connection on failure.
    void UpgradeSchema();

private:
    bool CodeInUse(const QString& code);

public:
    static QString DatabaseFileName() { return QStringLiteral("tarvik.mdb"); }
    static QString IniFileName() { return QStringLiteral("Config.Ini"); }
    static QString SupportedProvider() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
};

extern TDM* DM;

// The next free asset number: the largest code made only of digits, by numeric value, plus one,
// with at least five digits. Exposed for tests.
QString IncrementAssetCode(const QString& largestDigitsCode);
