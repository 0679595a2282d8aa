/*
 * Reads and writes the six TIniOptions fields under section "Database" of an IniFile. It also
 * keeps one process-wide instance, which CreateIniOptions makes on demand and FreeIniOptions
 * deletes.
 */
#include "uIniOptions.h"
#include "platform/ini/IniFile.h"

TIniOptions* IniOptions = nullptr;

namespace {
const QString Section = QStringLiteral("Database");
}

void TIniOptions::LoadFromIni(const IniFile* ini)
{
    if (!ini) return;
    // A key missing from the file takes the default given here. For example, Provider then
    // defaults to the same text that TDM::SupportedProvider returns.
    DbType = ini->ReadString(Section, QStringLiteral("Dbtype"), QStringLiteral("MSACCESS"));
    Provider = ini->ReadString(Section, QStringLiteral("Provider"), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    DbPath = ini->ReadString(Section, QStringLiteral("dbpath"), QString());
    PersistSecurityInfo = ini->ReadString(Section, QStringLiteral("Persist Security Info"), QStringLiteral("False"));
    UserID = ini->ReadString(Section, QStringLiteral("UserID"), QStringLiteral("Admin"));
    DbPassword = ini->ReadString(Section, QStringLiteral("Jet OLEDB:New Database Password"), QStringLiteral("\"\""));
}

void TIniOptions::SaveToIni(IniFile* ini) const
{
    if (!ini) return;
    // Keys are written under the same names LoadFromIni reads, so a save followed by a load gives
    // back every field.
    ini->WriteString(Section, QStringLiteral("Dbtype"), DbType);
    ini->WriteString(Section, QStringLiteral("Provider"), Provider);
    ini->WriteString(Section, QStringLiteral("dbpath"), DbPath);
    ini->WriteString(Section, QStringLiteral("Persist Security Info"), PersistSecurityInfo);
    ini->WriteString(Section, QStringLiteral("UserID"), UserID);
    ini->WriteString(Section, QStringLiteral("Jet OLEDB:New Database Password"), DbPassword);
}

void CreateIniOptions()
{
    // Repeated calls keep the first instance and the values it already holds.
    if (!IniOptions) IniOptions = new TIniOptions();
}

void FreeIniOptions()
{
    delete IniOptions;
    // Nulled so that a later CreateIniOptions makes a fresh instance.
    IniOptions = nullptr;
}
