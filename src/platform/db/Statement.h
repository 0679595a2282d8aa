#pragma once
#include <QByteArray>
#include <QString>

class QDate;
class QTime;
class QVariant;

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Refuses a text that holds more than one statement, so that a value
// pasted into SQL text can never smuggle in a second command.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);  // throws DbError
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Step();  // true while a row is available; throws DbError on failure
    void Reset();  // ready to run again with new bindings
    // Binds a value to the 1-based parameter: Null, Booleans as 1/0, integers, doubles, anything
    // else as its stored text.
    void Bind(int index, const QVariant& value);
    // The text a value that is no number is stored as: a date "yyyy-MM-dd", a date and time
    // "yyyy-MM-dd hh:mm:ss" (a time of midnight is left out), anything else its text.
    static QByteArray StoredText(const QVariant& value);
    // "yyyy-MM-dd", with " hh:mm:ss" when `withTime`.
    static QByteArray IsoText(const QDate& date, const QTime& time, bool withTime);
    sqlite3_stmt* Handle() const { return stmt_; }
    sqlite3* Database() const { return db_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};
