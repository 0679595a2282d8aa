#pragma once
#include <QByteArray>
#include <QString>

// Files a test lays out or reads back whole. WriteFile makes the folders on the way and fails the
// running test when the file cannot be written; ReadFile gives nothing for a file that cannot be read.
void WriteFile(const QString& path, const QByteArray& bytes = "x");
QByteArray ReadFile(const QString& path);
