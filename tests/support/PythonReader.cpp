/*
 * Runs python3 scripts as child processes and turns their output into test data, with
 * RunPythonRows parsing RunPython's output as a JSON array of rows of strings.
 */
#include "PythonReader.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

QString PythonInterpreter()
{
    // The absolute path is preferred, and the plain name is left to a PATH lookup.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

QByteArray RunPython(const QString& script, const QStringList& args)
{
    QProcess reader;
    reader.start(PythonInterpreter(), QStringList{QStringLiteral("-c"), script} + args);
    // A timeout after 60 seconds or a nonzero exit code both give an empty result.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("reader failed: %s", reader.readAllStandardError().constData());
        return {};
    }
    return reader.readAllStandardOutput();
}

QList<QStringList> RunPythonRows(const QString& script, const QString& path)
{
    QList<QStringList> rows;
    // Empty or invalid output parses to an empty array and so to no rows; a cell that is not a
    // string becomes an empty string.
    for (const QJsonValue row : QJsonDocument::fromJson(RunPython(script, {path})).array()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray()) cells << cell.toString();
        rows << cells;
    }
    return rows;
}
