#pragma once
#include <QString>

// A new GUID in the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, 38 characters.
QString NewGuidText();
