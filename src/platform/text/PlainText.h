#pragma once
#include <QString>

// Text clean-up shared by the database layer and the forms.
namespace PlainText {
// Removes leading and trailing blanks and control characters (everything up to U+0020).
QString TrimControls(const QString& text);
}
