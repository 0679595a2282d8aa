#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Connection;
class TDM;

// A fresh program folder in a temporary directory with the database the program arrives with.
// With connect = true the data module is created on it as DM and the operator "01" logged in.
class TestAppFolder {
public:
    explicit TestAppFolder(bool connect = true);
    ~TestAppFolder();

    QString Path() const;  // with a trailing "/"
    QString File(const QString& relative) const { return Path() + relative; }
    static void CreateDatabase(const QString& path);
    // Leaves the database file as a program killed in the middle of a write does: a change whose
    // pages already reached the file, and beside it the hot "-journal" that undoes it.
    static void LeaveUnfinishedChange(const QString& path);
    // The path of a report template as it ships in the source tree's reports/ folder.
    static QString ShippedTemplate(const QString& name);
    // Runs statements directly (test set-up), failing the test on an error. A "create trigger" is
    // a test's seam for a statement that fails: the program's connection runs triggers from then
    // on (until it is opened again), as its connections otherwise run none.
    void Exec(const QStringList& statements);
    void Exec(const QString& statement) { Exec(QStringList{statement}); }
    // Lets a connection run the triggers of its file, which the program's connections never do:
    // for a test whose seam is a trigger.
    static void RunTriggers(Connection& connection);
    // The first column of the first row, as text.
    QString Scalar(const QString& sql);

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};
