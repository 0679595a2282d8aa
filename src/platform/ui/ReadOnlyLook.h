#pragma once

class QLineEdit;

namespace ReadOnlyLook {
// A field the user reads but does not change: read-only, drawn on the button face so that it
// looks so, and left out of the Tab order. False gives the field back to the user.
void Apply(QLineEdit* edit, bool readOnly = true);
}
