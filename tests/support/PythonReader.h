#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Exported files are read back by a real reader: python3 with openpyxl.
// Debian's interpreter carries python3-openpyxl; another python3 on the PATH may not.
QString PythonInterpreter();
// Runs a script with "-c" and its arguments; its standard output, or empty with a warning on failure.
QByteArray RunPython(const QString& script, const QStringList& args);
// Runs a script that prints a JSON array of rows of strings.
QList<QStringList> RunPythonRows(const QString& script, const QString& path);
