/*
 * Implements THashTable's bucket storage, how its chains are freed, and its string hash.
 */
#include "uHashTable.h"

THashTable* HashTable = nullptr;

// A negative size is clamped to zero buckets.
THashTable::THashTable(int size) : buckets_(size_t(std::max(size, 0)), nullptr) {}

THashTable::~THashTable() { Clear(); }

void THashTable::Clear()
{
    for (THashItem*& head : buckets_) {
        while (head) {
            THashItem* next = head->Next;
            delete head;
            head = next;
        }
    }
}

uint32_t THashTable::HashOf(const QString& key) const
{
    uint32_t result = 0;
    for (const char byte : key.toLocal8Bit()) {
        // Rotates the result left by two bits, then XORs in each byte of the key's local 8-bit
        // encoding.
        result = (result << 2) | (result >> 30);
        result ^= uint8_t(byte);
    }
    return result;
}
