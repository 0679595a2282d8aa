#pragma once
#include <QString>
#include <cstdint>
#include <vector>

struct THashItem {
    THashItem* Next = nullptr;
    QString Key;
    QString Value;
};

// A string hash table of a fixed number of buckets, each a singly linked chain.
class THashTable {
public:
    explicit THashTable(int size);
    virtual ~THashTable();
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    void Clear();
    virtual uint32_t HashOf(const QString& key) const;
    int BucketCount() const { return int(buckets_.size()); }

private:
    std::vector<THashItem*> buckets_;
};

extern THashTable* HashTable;
