#pragma once
#include <cstddef>
#include <functional>

// Work over the items [0, count) done in up to `parts` pieces side by side, each piece on a thread
// of its own from `minimumPerPart` items a piece on. A piece whose thread cannot start, or whose
// work throws on its thread, is done again on the calling thread, where an exception reaches the
// caller; so `work` must be safe to run again over the same items. Returns when every piece is done.
namespace InParts {
void Run(size_t count, size_t parts, size_t minimumPerPart, const std::function<void(size_t from, size_t to)>& work);
}
