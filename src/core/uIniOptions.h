#pragma once
#include <QString>

class IniFile;

// The six settings of section "Database" of "Config.Ini", in the file's order.
class TIniOptions {
public:
    QString DbType;
    QString Provider;
    QString DbPath;
    QString PersistSecurityInfo;
    QString UserID;
    QString DbPassword;

    void LoadFromIni(const IniFile* ini);  // a null file changes nothing
    void SaveToIni(IniFile* ini) const;    // sets the keys; the caller writes the file
};

extern TIniOptions* IniOptions;

void CreateIniOptions();
void FreeIniOptions();
