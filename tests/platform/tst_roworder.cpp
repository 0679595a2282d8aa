#include "Watchdog.h"
#include "WorkCounts.h"
#include "platform/widgets/RowOrder.h"
#include "platform/widgets/TextRanks.h"
#include <QCollator>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// A null QString in a list of texts stands for Null.
QVariant ValueOf(const QString& text) { return text.isNull() ? QVariant() : QVariant(text); }

// The order by the collator itself, stably: Null first in ascending order, last in descending.
std::vector<int> CollatedOrder(const QStringList& texts, Qt::SortOrder order)
{
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto ascending = [&](int a, int b) {
        const QString& ta = texts[a];
        const QString& tb = texts[b];
        if (ta.isNull() || tb.isNull()) return ta.isNull() && !tb.isNull();
        return collator.compare(ta, tb) < 0;
    };
    std::vector<int> rows(size_t(texts.size()));
    std::iota(rows.begin(), rows.end(), 0);
    if (order == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), ascending);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return ascending(b, a); });
    return rows;
}

std::vector<int> SortedRows(const QStringList& texts, Qt::SortOrder order, TextRanks* ranks)
{
    std::vector<int> rows(size_t(texts.size()));
    std::iota(rows.begin(), rows.end(), 0);
    RowOrder::SortByValues(
        rows, [&](int row) { return ValueOf(texts[row]); }, FieldKind::Text, GridColumn{}, order, ranks);
    return rows;
}

QStringList InOrder(const QStringList& texts, const std::vector<int>& rows)
{
    QStringList sorted;
    for (const int row : rows) sorted << (texts[row].isNull() ? QStringLiteral("<Null>") : texts[row]);
    return sorted;
}

// "资产名称0001" ... as the register names its assets, `step` apart.
QStringList Names(int from, int to, int step = 1)
{
    QStringList names;
    for (int i = from; i <= to; i += step) names << QStringLiteral("资产名称%1").arg(i, 4, 10, QChar(u'0'));
    return names;
}

// The texts (a null text for Null) ranked by `kept`.
TextRanks::Sorted Ranked(TextRanks& kept, const QStringList& texts)
{
    return kept.Sort(
        size_t(texts.size()),
        [&](size_t i) -> std::optional<quint64> {
            if (texts[qsizetype(i)].isNull()) return std::nullopt;
            return TextRanks::Fingerprint(texts[qsizetype(i)]);
        },
        [&](size_t i) { return texts[qsizetype(i)]; });
}

QStringList Renamed(QStringList texts, int at, const QString& name)
{
    texts[at] = name;
    return texts;
}

}  // namespace

class TestRowOrder : public QObject {
    Q_OBJECT
private slots:
    // A column sorted again and again with its texts' order kept (a list reloaded, filtered
    // otherwise, a row saved) sorts each time as the collator does, with equal texts in their order.
    void keptTextOrderSortsAsTheCollator_data()
    {
        QTest::addColumn<QList<QStringList>>("sorts");
        const QStringList all = Names(1, 1000);
        QTest::newRow("one text renamed") << QList<QStringList>{all, Renamed(all, 500, QStringLiteral("资产名称0001改")), all};
        QTest::newRow("a part, then the whole") << QList<QStringList>{all, Names(1, 1000, 10), all};
        // The new text's neighbours in the whole were not in the part: they are placed again.
        QTest::newRow("new text among texts not shown") << QList<QStringList>{
            all, Names(10, 1000, 10) << QStringLiteral("资产名称0055甲"), QStringList{QStringLiteral("资产名称0055甲")} + all};
        QTest::newRow("several new texts in one gap") << QList<QStringList>{
            Names(10, 1000, 10),
            Names(10, 1000, 10) + QStringList{"资产名称0051", "资产名称0059", "资产名称0052", "资产名称0055", "资产名称0055"},
            Names(1, 1000)};
        QTest::newRow("new texts before the first and after the last")
            << QList<QStringList>{all, QStringList{"一号", "资产名称9999"} + all.mid(300, 300)};
        QTest::newRow("a text equal but for letter case")
            << QList<QStringList>{all + QStringList{"Item050"}, all + QStringList{"ITEM050", "Item050", "item050"}};
        QTest::newRow("Null rows") << QList<QStringList>{all + QStringList{QString(), QString()},
                                                         Renamed(all + QStringList{QString()}, 7, QString())};
        QTest::newRow("mostly new texts") << QList<QStringList>{Names(1, 100), Names(101, 300), Names(1, 300)};
        // Enough texts to be ordered in three pieces side by side, each text three times (one in
        // capitals), spread over the pieces; then sorted again with one text renamed.
        QStringList many;
        for (int i = 0; i < 160000; ++i)
            many << QString::fromLatin1(i % 3 ? "n%1" : "N%1").arg((i * 7919) % 50000, 5, 10, QChar(u'0'));
        QTest::newRow("many texts, equal ones far apart")
            << QList<QStringList>{many, Renamed(many, 80000, QStringLiteral("n25000甲"))};
    }
    void keptTextOrderSortsAsTheCollator()
    {
        QFETCH(QList<QStringList>, sorts);
        TextRanks kept;
        for (const QStringList& texts : sorts) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                const std::vector<int> sorted = SortedRows(texts, order, &kept);
                QCOMPARE(InOrder(texts, sorted), InOrder(texts, CollatedOrder(texts, order)));
                QVERIFY(sorted == CollatedOrder(texts, order));  // equal texts in their order too
            }
        }
    }

    // Texts sorted before need no sort key when the list is sorted again; one changed text needs
    // a few, to find its place.
    void knownTextsMakeNoSortKeys()
    {
        const QStringList all = Names(1, 2000);
        TextRanks kept;
        SortedRows(all, Qt::AscendingOrder, &kept);
        QCOMPARE(kept.Remembered(), size_t(2000));
        WorkCounts work;
        // A filter that leaves no rows, or only empty cells, forgets nothing.
        SortedRows(QStringList(), Qt::AscendingOrder, &kept);
        SortedRows(QStringList{QString(), QString()}, Qt::AscendingOrder, &kept);
        SortedRows(Names(1, 2000, 10), Qt::AscendingOrder, &kept);
        SortedRows(all, Qt::DescendingOrder, &kept);
        QCOMPARE(work[WorkProbe::Work::SortKeyMade], qint64(0));
        work.Reset();
        const QStringList saved = Renamed(all, 1000, QStringLiteral("资产名称0001改"));
        QCOMPARE(InOrder(saved, SortedRows(saved, Qt::AscendingOrder, &kept)),
                 InOrder(saved, CollatedOrder(saved, Qt::AscendingOrder)));
        QVERIFY2(work[WorkProbe::Work::SortKeyMade] <= 16, qPrintable(QString::number(work[WorkProbe::Work::SortKeyMade])));
    }

    // Each sort adds a text just after the one added before, ahead of the same known neighbour, so
    // that each takes half of what is left of one gap between two ranks. When no room is left the
    // texts are keyed and ranked afresh: a new text never shares its neighbour's rank, which would
    // put it on the wrong side of it.
    void aGapWithoutRoomIsRankedAfresh()
    {
        TextRanks kept;
        QStringList texts = Names(1, 100);
        Ranked(kept, texts);
        QString added = QStringLiteral("资产名称0050");
        bool keyedAll = false;
        WorkCounts work;
        for (int sort = 0; sort < 30; ++sort) {
            added += u'1';
            texts.prepend(added);  // first in the list: a tie would show it first
            work.Reset();
            const TextRanks::Sorted sorted = Ranked(kept, texts);
            keyedAll = keyedAll || work[WorkProbe::Work::SortKeyMade] >= texts.size();
            const std::vector<int> order(sorted.order.begin(), sorted.order.end());
            QCOMPARE(InOrder(texts, order), InOrder(texts, CollatedOrder(texts, Qt::AscendingOrder)));
            for (size_t k = 1; k < sorted.order.size(); ++k)
                QVERIFY2(sorted.ranks[sorted.order[k - 1]] < sorted.ranks[sorted.order[k]],
                         qPrintable(texts[int(sorted.order[k])]));
        }
        QVERIFY(keyedAll);
    }

    // Placing new texts costs a search each among the known ones. Where that would make about as
    // many keys as keying every text, every text is keyed, and the texts remembered are this list's.
    void mostlyNewTextsAreKeyedAfresh()
    {
        TextRanks kept;
        Ranked(kept, Names(1, 100));
        const QStringList texts = Names(50, 300);
        const WorkCounts work;
        Ranked(kept, texts);
        QCOMPARE(work[WorkProbe::Work::SortKeyMade], qint64(texts.size()));
        QCOMPARE(kept.Remembered(), size_t(texts.size()));
    }

    // A new text takes room between its neighbours in the list. Texts remembered from an earlier
    // sort strictly inside that gap lose their place, which is not known beside the new text; the
    // neighbours and every text outside the gap keep theirs and need no key when sorted again.
    void aNewTextForgetsOnlyTheTextsInsideItsGap()
    {
        TextRanks kept;
        Ranked(kept, Names(1, 1000));
        const QString added = QStringLiteral("资产名称0055甲");
        Ranked(kept, Names(10, 1000, 10) << added);  // between 0050 and 0060
        QCOMPARE(kept.Remembered(), size_t(1000 - 9 + 1));
        const WorkCounts work;
        const QStringList known = Names(1, 50) + Names(60, 1000) << added;
        const TextRanks::Sorted sorted = Ranked(kept, known);
        QCOMPARE(work[WorkProbe::Work::SortKeyMade], qint64(0));
        const std::vector<int> order(sorted.order.begin(), sorted.order.end());
        QCOMPARE(InOrder(known, order), InOrder(known, CollatedOrder(known, Qt::AscendingOrder)));
    }

    // The table of remembered texts grows ahead of them: a lookup of a text missing from a full
    // table would never end. Texts are remembered one sort at a time, past the table's first sizes.
    void rememberedTextsNeverFillTheirTable()
    {
        const Watchdog watchdog(std::chrono::seconds(120), "a lookup in the table of remembered texts");
        TextRanks kept;
        QStringList texts = Names(1, 20);
        Ranked(kept, texts);
        for (int next = 21; next <= 300; ++next) Ranked(kept, texts << Names(next, next));
        QCOMPARE(kept.Remembered(), size_t(300));
    }

    // The keys of many texts are made on several threads; one that fails there is made again on
    // the calling thread instead of ending the program.
    void aTextSortWhoseSideThreadFailsStillSorts()
    {
        QStringList texts;
        for (int i = 0; i < 120000; ++i) texts << QStringLiteral("n%1").arg((i * 7919) % 120000, 6, 10, QChar(u'0'));
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> rows(size_t(texts.size()));
        std::iota(rows.begin(), rows.end(), 0);
        RowOrder::SortByValues(
            rows,
            [&](int row) {
                if (std::this_thread::get_id() != caller) throw std::runtime_error("no value here");
                return QVariant(texts[row]);
            },
            FieldKind::Text, GridColumn{}, Qt::AscendingOrder);
        for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(texts[rows[i]], QStringLiteral("n%1").arg(i, 6, 10, QChar(u'0')));
    }
};

QTEST_MAIN(TestRowOrder)
#include "tst_roworder.moc"
