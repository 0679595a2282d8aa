/*
 * Lays out whole files for tests and reads them back; a file that cannot be read comes back empty.
 */
#include "TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // A partial write fails the test, as a failed open does.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
