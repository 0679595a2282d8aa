#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QDate;
class QTime;
class QVariant;

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Refuses a text that holds more than one statement, so that a value
// pasted into SQL text can never smuggle in a second command.
class Statement {
public:
    // ReadOnly prepares the statement under a check that lets it read and nothing else: a statement
    // that would write, change a setting of the connection, begin a transaction, attach a file or
    // call a function with side effects is refused before it runs.
    enum class Access { ReadWrite, ReadOnly };

    Statement(sqlite3* db, const QString& sql, Access access = Access::ReadWrite);  // throws DbError
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Step();  // true while a row is available; throws DbError on failure
    void Reset();  // ready to run again with new bindings
    // Binds a value to the 1-based parameter: Null, Booleans as 1/0, integers, doubles, anything
    // else as its stored text.
    void Bind(int index, const QVariant& value);
    // Typed binds of a value already in its stored form; the text is copied.
    void BindNull(int index);
    void BindInteger(int index, qint64 value);
    void BindFloat(int index, double value);
    void BindText(int index, std::string_view utf8);
    // As StoredText stores them: the date alone at midnight, else the date and the time.
    void BindDateTime(int index, const QDate& date, const QTime& time);
    // The text a value that is no number is stored as: a date "yyyy-MM-dd", a date and time
    // "yyyy-MM-dd hh:mm:ss" (a time of midnight is left out), anything else its text.
    static QByteArray StoredText(const QVariant& value);
    // "yyyy-MM-dd", with " hh:mm:ss" when `withTime`.
    static QByteArray IsoText(const QDate& date, const QTime& time, bool withTime);
    // The statement's own text, fit to stand inside another one as a subquery: without the ";"
    // that ends it, and ending in a new line, so that a "--" comment at its end ends there.
    QString Subquery() const;
    sqlite3_stmt* Handle() const { return stmt_; }
    // While refused (WritesRefused), statements prepared on the connection may change temporary
    // tables only; one that would change the file fails to prepare as not authorised.
    static void RefuseWritesToFile(sqlite3* db, bool refuse);
    sqlite3* Database() const { return db_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<std::string> texts_;  // the bytes of the bound texts, by parameter
};
