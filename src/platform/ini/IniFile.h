#pragma once
#include <QString>
#include <memory>

// An ini file: sections in brackets, "key=value" lines, written without escaping and in the
// order the keys were first set. Look-ups ignore letter case.
class IniFile {
public:
    explicit IniFile(const QString& path);  // reads the file when it exists
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString FileName() const { return path_; }
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void EraseSection(const QString& section);
    void Clear();  // every section goes; the file changes only with UpdateFile
    // Writes the file whole (SafeFile); throws std::runtime_error with the reason when it cannot be
    // written, and the file on disk stays as it was.
    void UpdateFile();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString path_;
};
