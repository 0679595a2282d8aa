#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The collation order of texts, remembered between sorts of one column. A sort key costs most of a
// sort of many texts; here each text sorted once is kept as a 64-bit fingerprint with its place in
// the order (its rank), so that a list sorted again (reloaded, filtered otherwise, one row changed)
// makes keys only for texts it has not seen. The order is the Chinese collation without regard to
// letter case: Han characters by pinyin, Latin letters without case, as the register's users expect.
class TextRanks {
public:
    // The fingerprint of a text, from its UTF-8 bytes or from the text: the two agree.
    static quint64 Fingerprint(std::string_view utf8);
    static quint64 Fingerprint(const QString& text);
    // An item's fingerprint, none for an item without a text (Null, ranked NoText); and its text.
    // Both are called from several threads at once, the text more than once for an item.
    using PrintOf = std::function<std::optional<quint64>(size_t item)>;
    using TextOf = std::function<QString(size_t item)>;
    static constexpr quint64 NoText = 0;
    // The items that have a text, in collation order (equal texts in the items' order), and each
    // item's rank: texts that collate equal get equal ranks, a text that sorts before another a
    // lower one. Ranks hold only between texts ranked by this object.
    struct Sorted {
        std::vector<size_t> order;
        std::vector<quint64> ranks;
    };
    Sorted Sort(size_t count, const PrintOf& print, const TextOf& text);
    void Clear();
    size_t Remembered() const;

private:
    struct Gap;
    // Fingerprint -> rank, open addressing; a forgotten text keeps its slot with the rank NoText.
    class Table {
    public:
        quint64 Find(quint64 print) const;
        void Put(quint64 print, quint64 rank);
        void Reserve(size_t count);
        void Clear();
        size_t Size() const;
        template <typename Drop>
        void ForgetWhere(Drop drop)
        {
            for (Slot& slot : slots_)
                if (slot.print != 0 && slot.rank != NoText && drop(slot.rank)) slot.rank = NoText;
        }

    private:
        struct Slot {
            quint64 print = 0, rank = NoText;
        };
        Slot& SlotOf(quint64 print);
        std::vector<Slot> slots_;  // a power of two, at most 70 % taken
        size_t taken_ = 0;
    };

    void RankAll(const TextOf& text, const std::vector<size_t>& items, Sorted& sorted);
    bool RankNew(const TextOf& text, const std::vector<size_t>& items, Sorted& sorted);
    bool PlaceNew(const TextOf& text, const std::vector<size_t>& fresh, const std::vector<size_t>& known,
                  std::vector<quint64>& ranks, std::vector<size_t>& freshInOrder, std::vector<Gap>& gaps) const;
    void Forget(const std::vector<Gap>& gaps);
    void Remember(const std::vector<size_t>& items, const std::vector<quint64>& ranks);

    Table known_;
    std::vector<quint64> prints_;  // during Sort: each item's fingerprint
};
