#pragma once

// Memory freed by the program stays with the process until the allocator hands it back; after
// large work (a report of tens of thousands of pages) it is handed back at once.
namespace FreedMemory {
void GiveBack();
}
