#pragma once
#include <QString>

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
    sqlite3_stmt* Handle() const { return stmt_; }
    sqlite3* Database() const { return db_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};
