#pragma once
#include <QString>

// Text clean-up shared by the database layer and the forms.
namespace PlainText {
// Removes leading and trailing blanks and control characters (everything up to U+0020).
QString TrimControls(const QString& text);
// The number of characters as the database's length() counts them: a character outside the basic
// plane (𠮷), two UTF-16 units, is one.
qsizetype Characters(QStringView text);
}
