#pragma once
#include <QString>

// A new GUID in the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, 38 characters.
QString NewGuidText();

// A new time-ordered GUID in the same form (the layout of a version 7 UUID): the milliseconds of
// the clock, a counter, and random bits. On a thread each is greater than the one before, also as
// text, so that keys made one after another go to the end of an index instead of all over it.
// The 38 characters are written to `text`.
void WriteOrderedGuid(char* text);
QString NewOrderedGuidText();
