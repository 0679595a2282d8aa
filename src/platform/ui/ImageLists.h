#pragma once
#include <QIcon>

// The two shared image lists of the program: small 16 x 16 images of forms, trees and combo
// items, and large 32 x 32 toolbar images. Forms name their images by fixed index; each index is
// mapped to an icon of the desktop's theme, with a Qt standard icon when the theme lacks it.
namespace ImageLists {
constexpr int CommonCount = 119;
constexpr int LargeCount = 97;
QIcon Common(int index);  // a null icon for an index outside the list
QIcon Large(int index);
}
