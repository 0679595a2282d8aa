#pragma once
#include <QIcon>
#include <QString>

class QObject;

// The two shared image lists of the program: small 16 x 16 images of forms, trees and combo
// items, and large 32 x 32 toolbar images. Forms name their images by fixed index; each index is
// mapped to an icon of the desktop's theme, with a Qt standard icon when the theme lacks it.
namespace ImageLists {
constexpr int CommonCount = 119;
constexpr int LargeCount = 97;
QIcon Common(int index);  // a null icon for an index outside the list
QIcon Large(int index);
// The theme icon's name behind an index ("edit-find"), empty outside the list.
QString CommonName(int index);
QString LargeName(int index);

// Gives an action or a button the image of the index and remembers the index, so that a form's
// images can be read back by index (-1: no image).
void SetCommon(QObject* target, int index);
void SetLarge(QObject* target, int index);
int IndexOf(const QObject* target);
}
