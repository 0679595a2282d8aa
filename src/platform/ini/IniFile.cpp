/*
 * Holds a SimpleIni document that is loaded from the file once, at construction, and then kept in
 * memory. Every read and write works on that copy, passing Qt strings as UTF-8. Nothing reaches
 * the disk until UpdateFile, which writes the whole document.
 */
#include "IniFile.h"
#include "platform/os/SafeFile.h"
#include <QFile>
#include <QFileInfo>
#define SI_CONVERT_ICU  // how the system library was built
#include <SimpleIni.h>
#include <stdexcept>
#include <string>

struct IniFile::Impl {
    // The other arguments ask for UTF-8 text, one value per key and no multi-line values.
    CSimpleIniA ini{true, false, false};  // keys and sections without regard to case
};

IniFile::IniFile(const QString& path) : impl_(std::make_unique<Impl>()), path_(path)
{
    // Entries are written as "key=value", with no spaces around the sign.
    impl_->ini.SetSpaces(false);
    QFile f(path);
    // A file that cannot be opened leaves the document empty, as for a new file.
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray data = f.readAll();
        impl_->ini.LoadData(data.constData(), size_t(data.size()));
    }
}

IniFile::~IniFile() = default;

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* v = impl_->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // The text is trimmed first: " 12" reads 12, while "12a" or a missing key gives the default.
    const int v = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero number is true; text that is not a number gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    // An empty value still exists; only a missing section or key gives null.
    return impl_->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    impl_->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) { WriteString(section, key, QString::number(value)); }
void IniFile::WriteBool(const QString& section, const QString& key, bool value) { WriteInteger(section, key, value ? 1 : 0); }
void IniFile::EraseSection(const QString& section) { impl_->ini.Delete(section.toUtf8().constData(), nullptr); }
void IniFile::Clear() { impl_->ini.Reset(); }

void IniFile::UpdateFile()
{
    std::string data;
    // The whole document is rebuilt in memory, then handed to SafeFile in one piece.
    impl_->ini.Save(data);
    SafeFile::Write(path_, QByteArray(data.data(), qsizetype(data.size())));
}
