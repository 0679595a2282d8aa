#include "TextRanks.h"
#include "platform/os/InParts.h"
#include "platform/probe/WorkProbe.h"
#include <QCollator>
#include <QHash>
#include <QHashFunctions>
#include <QLocale>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace {

// Ranks are spaced out, so that a new text finds room between two known ones.
constexpr quint64 Spacing = quint64(1) << 20;
constexpr quint64 Top = quint64(1) << 62;
constexpr size_t Threads = 4;
constexpr size_t ItemsPerThread = 50000;

QCollator Collator()
{
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

using Keys = std::vector<std::optional<QCollatorSortKey>>;

// The sort keys of the items' texts, made side by side, each piece with a collator of its own.
Keys MakeKeys(const TextRanks::TextOf& text, const std::vector<size_t>& items)
{
    Keys keys(items.size());
    InParts::Run(items.size(), Threads, ItemsPerThread, [&](size_t from, size_t to) {
        const QCollator collator = Collator();
        for (size_t i = from; i < to; ++i) keys[i].emplace(collator.sortKey(text(items[i])));
        WorkProbe::Note(WorkProbe::Work::SortKeyMade, qint64(to - from));
    });
    return keys;
}

// Sorts the items by `before`, a strict total order. Many items are sorted in pieces side by side
// and the pieces merged in pairs, the pairs of a round side by side: only the last merge runs
// alone. With a total order a piece sorted twice comes out the same.
template <typename Before>
void SortInPieces(std::vector<size_t>& items, Before before)
{
    const size_t pieces = std::clamp<size_t>(items.size() / ItemsPerThread, 1, Threads);
    std::vector<size_t> bounds(pieces + 1);
    for (size_t p = 0; p <= pieces; ++p) bounds[p] = items.size() * p / pieces;
    const auto at = [](std::vector<size_t>& v, size_t i) { return v.begin() + ptrdiff_t(i); };
    InParts::Run(pieces, pieces, 1, [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p) std::sort(at(items, bounds[p]), at(items, bounds[p + 1]), before);
    });
    std::vector<size_t> merged(pieces > 1 ? items.size() : 0);
    while (bounds.size() > 2) {
        const size_t pairs = (bounds.size() - 1) / 2;
        InParts::Run(pairs, pairs, 1, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k)
                std::merge(at(items, bounds[2 * k]), at(items, bounds[2 * k + 1]), at(items, bounds[2 * k + 1]),
                           at(items, bounds[2 * k + 2]), at(merged, bounds[2 * k]), before);
        });
        std::vector<size_t> next;
        for (size_t i = 0; i < bounds.size(); i += 2) next.push_back(bounds[i]);
        if (next.back() != bounds.back()) {  // an odd piece left over goes on as it is
            std::copy(at(items, next.back()), items.end(), at(merged, next.back()));
            next.push_back(bounds.back());
        }
        bounds.swap(next);
        items.swap(merged);
    }
}

// The positions of `keys` in key order, equal keys in the positions' order.
std::vector<size_t> KeyOrder(const Keys& keys)
{
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    SortInPieces(order, [&](size_t a, size_t b) {
        const int c = keys[a]->compare(*keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    return order;
}

}  // namespace

// New texts placed between two known ranks; remembered texts ranked inside are forgotten, as their
// place beside the new ones is not known.
struct TextRanks::Gap {
    quint64 low, high;
};

quint64 TextRanks::Fingerprint(std::string_view utf8)
{
    const quint64 print = qHashBits(utf8.data(), utf8.size(), size_t(0x9e3779b97f4a7c15ULL));
    return print == 0 ? 1 : print;  // 0 marks a free slot
}

quint64 TextRanks::Fingerprint(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Fingerprint(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void TextRanks::Clear() { known_.Clear(); }

size_t TextRanks::Remembered() const { return known_.Size(); }

TextRanks::Sorted TextRanks::Sort(size_t count, const PrintOf& print, const TextOf& text)
{
    Sorted sorted;
    std::vector<quint64>& ranks = sorted.ranks;
    ranks.assign(count, NoText);
    std::vector<char> hasText(count, 0);
    prints_.assign(count, 0);
    InParts::Run(count, Threads, ItemsPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const std::optional<quint64> p = print(i);
            hasText[i] = p.has_value();
            if (!p) continue;
            prints_[i] = *p;
            ranks[i] = known_.Find(*p);
        }
    });
    std::vector<size_t> items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (hasText[i]) items.push_back(i);
    if (!RankNew(text, items, sorted)) RankAll(text, items, sorted);
    prints_.clear();
    prints_.shrink_to_fit();
    return sorted;
}

// Every text keyed and sorted; what was remembered is replaced by these texts.
void TextRanks::RankAll(const TextOf& text, const std::vector<size_t>& items, Sorted& sorted)
{
    std::vector<quint64>& ranks = sorted.ranks;
    const Keys keys = MakeKeys(text, items);
    const std::vector<size_t> order = KeyOrder(keys);
    // Where a text differs from the one before it, found side by side: a new rank begins there.
    std::vector<char> differs(order.size(), 1);
    InParts::Run(order.size(), Threads, ItemsPerThread, [&](size_t from, size_t to) {
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i) differs[i] = keys[order[i - 1]]->compare(*keys[order[i]]) != 0;
    });
    quint64 rank = 0;
    sorted.order.clear();
    sorted.order.reserve(items.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (differs[i]) rank += Spacing;
        ranks[items[order[i]]] = rank;
        sorted.order.push_back(items[order[i]]);
    }
    known_.Clear();
    known_.Reserve(items.size());
    Remember(items, ranks);
}

// The items whose texts are not remembered, placed among the remembered ones by a binary search
// each. False (nothing changed) when that would make about as many keys as keying every item, or
// when there is no room left between two ranks.
bool TextRanks::RankNew(const TextOf& text, const std::vector<size_t>& items, Sorted& sorted)
{
    std::vector<quint64>& ranks = sorted.ranks;
    std::vector<size_t> fresh, known;
    for (const size_t item : items) (ranks[item] == NoText ? fresh : known).push_back(item);
    if (known.empty() && !fresh.empty()) return false;
    const double keysToPlace = double(fresh.size()) * (std::log2(double(known.size()) + 1.0) + 2.0);
    if (2.0 * keysToPlace > double(items.size())) return false;
    // Equal ranks keep the items' order.
    SortInPieces(known, [&](size_t a, size_t b) { return ranks[a] < ranks[b] || (ranks[a] == ranks[b] && a < b); });
    std::vector<Gap> gaps;
    std::vector<size_t> freshInOrder;
    if (!PlaceNew(text, fresh, known, ranks, freshInOrder, gaps)) {
        for (const size_t item : fresh) ranks[item] = NoText;
        return false;
    }
    Forget(gaps);
    Remember(fresh, ranks);
    sorted.order.resize(items.size());
    std::merge(known.begin(), known.end(), freshInOrder.begin(), freshInOrder.end(), sorted.order.begin(),
               [&](size_t a, size_t b) { return ranks[a] < ranks[b] || (ranks[a] == ranks[b] && a < b); });
    return true;
}

// `known` in rank order; `freshInOrder` gets the new items in rank order (equal ranks in the items'
// order).
bool TextRanks::PlaceNew(const TextOf& text, const std::vector<size_t>& fresh, const std::vector<size_t>& known,
                         std::vector<quint64>& ranks, std::vector<size_t>& freshInOrder, std::vector<Gap>& gaps) const
{
    const QCollator collator = Collator();
    std::unordered_map<size_t, QCollatorSortKey> knownKeys;  // by place in `known`
    const auto keyAt = [&](size_t at) -> const QCollatorSortKey& {
        auto found = knownKeys.find(at);
        if (found == knownKeys.end()) {
            found = knownKeys.emplace(at, collator.sortKey(text(known[at]))).first;
            WorkProbe::Note(WorkProbe::Work::SortKeyMade);
        }
        return found->second;
    };
    const auto rankAt = [&](size_t at) { return ranks[known[at]]; };

    // The new texts in key order, in runs of equal texts; each run goes to the first known text
    // that does not sort before it: that text's rank when equal, else the gap before it.
    const Keys keys = MakeKeys(text, fresh);
    const std::vector<size_t> order = KeyOrder(keys);
    struct Run {
        size_t first, end;  // in `order`
        size_t at;          // the first known text not before the run
        bool equal;
    };
    std::vector<Run> runs;
    size_t from = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && keys[order[i]]->compare(*keys[order[i + 1]]) == 0) continue;
        const QCollatorSortKey& key = *keys[order[i]];
        size_t low = runs.empty() ? 0 : runs.back().at, high = known.size();
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (keyAt(middle).compare(key) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        runs.push_back({from, i + 1, low, low < known.size() && keyAt(low).compare(key) == 0});
        from = i + 1;
    }

    // The runs of one gap share its room evenly.
    for (size_t r = 0; r < runs.size();) {
        if (runs[r].equal) {
            for (size_t i = runs[r].first; i < runs[r].end; ++i) ranks[fresh[order[i]]] = rankAt(runs[r].at);
            ++r;
            continue;
        }
        size_t end = r;
        while (end < runs.size() && runs[end].at == runs[r].at && !runs[end].equal) ++end;
        const size_t at = runs[r].at;
        const Gap gap{at > 0 ? rankAt(at - 1) : 0, at < known.size() ? rankAt(at) : Top};
        const quint64 step = (gap.high - gap.low) / quint64(end - r + 1);
        if (step == 0) return false;
        for (size_t k = r; k < end; ++k)
            for (size_t i = runs[k].first; i < runs[k].end; ++i) ranks[fresh[order[i]]] = gap.low + step * quint64(k - r + 1);
        gaps.push_back(gap);
        r = end;
    }
    freshInOrder.reserve(fresh.size());
    for (const size_t at : order) freshInOrder.push_back(fresh[at]);
    return true;
}

// Remembered texts not among the items, ranked inside a gap that took new texts.
void TextRanks::Forget(const std::vector<Gap>& gaps)
{
    if (gaps.empty()) return;
    // The gaps come in ascending order and do not overlap.
    known_.ForgetWhere([&](quint64 rank) {
        const auto gap = std::upper_bound(gaps.begin(), gaps.end(), rank, [](quint64 r, const Gap& g) { return r < g.high; });
        return gap != gaps.end() && gap->low < rank && rank < gap->high;
    });
}

void TextRanks::Remember(const std::vector<size_t>& items, const std::vector<quint64>& ranks)
{
    for (const size_t item : items) known_.Put(prints_[item], ranks[item]);
}

// ---- the table

quint64 TextRanks::Table::Find(quint64 print) const
{
    if (slots_.empty()) return NoText;
    const size_t mask = slots_.size() - 1;
    for (size_t at = size_t(print) & mask;; at = (at + 1) & mask) {
        if (slots_[at].print == print) return slots_[at].rank;
        if (slots_[at].print == 0) return NoText;
    }
}

TextRanks::Table::Slot& TextRanks::Table::SlotOf(quint64 print)
{
    const size_t mask = slots_.size() - 1;
    size_t at = size_t(print) & mask;
    while (slots_[at].print != print && slots_[at].print != 0) at = (at + 1) & mask;
    return slots_[at];
}

void TextRanks::Table::Put(quint64 print, quint64 rank)
{
    Reserve(taken_ + 1);
    Slot& slot = SlotOf(print);
    if (slot.print == 0) ++taken_;
    slot = {print, rank};
}

void TextRanks::Table::Reserve(size_t count)
{
    if (count * 10 <= slots_.size() * 7) return;
    size_t size = 16;
    while (count * 10 > size * 7) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    taken_ = 0;
    for (const Slot& slot : old)
        if (slot.print != 0 && slot.rank != NoText) {
            SlotOf(slot.print) = slot;
            ++taken_;
        }
}

void TextRanks::Table::Clear()
{
    slots_.clear();
    slots_.shrink_to_fit();
    taken_ = 0;
}

size_t TextRanks::Table::Size() const
{
    return size_t(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.print != 0 && s.rank != NoText; }));
}
