#include "platform/ui/NumberFormat.h"
#include <QTest>
#include <limits>

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        const QString money = QStringLiteral(",0.00;-,0.00");
        QTest::newRow("money") << money << 1234567.891 << QStringLiteral("1,234,567.89");
        QTest::newRow("money negative") << money << -1234.5 << QStringLiteral("-1,234.50");
        QTest::newRow("money zero") << money << 0.0 << QStringLiteral("0.00");
        QTest::newRow("money below a thousand") << money << 999.999 << QStringLiteral("1,000.00");
        QTest::newRow("money tiny negative rounds to zero") << money << -0.004 << QStringLiteral("0.00");

        const QString total = QStringLiteral("合计：￥,0.00;￥-,0.00");
        QTest::newRow("sum") << total << 1234.5 << QStringLiteral("合计：￥1,234.50");
        // The second section replaces the whole first one, prefix included.
        QTest::newRow("sum negative") << total << -1234.5 << QStringLiteral("￥-1,234.50");
        QTest::newRow("sum zero") << total << 0.0 << QStringLiteral("合计：￥0.00");
        QTest::newRow("one section negative") << QStringLiteral("合计：￥,0.00") << -5.0 << QStringLiteral("合计：￥-5.00");

        QTest::newRow("count") << QStringLiteral("共计0条记录") << 0.0 << QStringLiteral("共计0条记录");
        QTest::newRow("count many") << QStringLiteral("共计0条记录") << 12345.0 << QStringLiteral("共计12345条记录");
        QTest::newRow("count in brackets") << QStringLiteral("共计【0】条记录") << 7.0 << QStringLiteral("共计【7】条记录");

        // "%" is literal: the value is the per-cent figure itself.
        QTest::newRow("per cent") << QStringLiteral("0.00%") << 6.0 << QStringLiteral("6.00%");
        QTest::newRow("per cent two sections") << QStringLiteral(",0.00%;-,0.00%") << -1234.5 << QStringLiteral("-1,234.50%");

        const QString grouped = QStringLiteral("#,##0.00");
        QTest::newRow("grouped") << grouped << 1234.5 << QStringLiteral("1,234.50");
        QTest::newRow("grouped below one") << grouped << 0.5 << QStringLiteral("0.50");
        QTest::newRow("grouped zero") << grouped << 0.0 << QStringLiteral("0.00");
        QTest::newRow("grouped negative") << grouped << -1234567.0 << QStringLiteral("-1,234,567.00");
        QTest::newRow("large") << grouped << 123456789012.345 << QStringLiteral("123,456,789,012.35");
        QTest::newRow("very large") << QStringLiteral(",0") << 1e17 << QStringLiteral("100,000,000,000,000,000");

        // Half away from zero on the exact binary value.
        QTest::newRow("exact half up") << QStringLiteral("0.00") << 0.125 << QStringLiteral("0.13");
        QTest::newRow("exact half negative") << QStringLiteral("0.00") << -0.125 << QStringLiteral("-0.13");
        QTest::newRow("just below half") << QStringLiteral("0.00") << 2.675 << QStringLiteral("2.67");
        QTest::newRow("just above half") << QStringLiteral("0.00") << 2.345 << QStringLiteral("2.35");
        QTest::newRow("half to integer") << QStringLiteral("0") << 2.5 << QStringLiteral("3");
        QTest::newRow("carry through nines") << QStringLiteral("0.00") << 9.999 << QStringLiteral("10.00");

        QTest::newRow("optional decimals") << QStringLiteral("0.##") << 1.5 << QStringLiteral("1.5");
        QTest::newRow("optional decimals dropped") << QStringLiteral("0.##") << 2.0 << QStringLiteral("2");
        QTest::newRow("hash only") << QStringLiteral("#.##") << 0.5 << QStringLiteral(".5");
        QTest::newRow("more integer digits than places") << QStringLiteral("0") << 98765.0 << QStringLiteral("98765");
        QTest::newRow("leading zeros") << QStringLiteral("0000") << 42.0 << QStringLiteral("0042");
        QTest::newRow("literal between digits") << QStringLiteral("000-000") << 123456.0 << QStringLiteral("123-456");
        QTest::newRow("quoted literal") << QStringLiteral("'0#;'0.0\"元\"") << 3.25 << QStringLiteral("0#;3.3元");

        QTest::newRow("zero section") << QStringLiteral("0.00;(0.00);零") << 0.0 << QStringLiteral("零");
        QTest::newRow("negative with brackets") << QStringLiteral("0.00;(0.00);零") << -2.0 << QStringLiteral("(2.00)");
        QTest::newRow("empty negative section") << QStringLiteral("0.00;;零") << -2.0 << QStringLiteral("-2.00");
        QTest::newRow("rounded zero takes zero section") << QStringLiteral("0.00;(0.00);零") << 0.001 << QStringLiteral("零");

        QTest::newRow("no pattern") << QString() << 1234.5 << QStringLiteral("1234.5");
        QTest::newRow("no pattern negative") << QString() << -0.1 << QStringLiteral("-0.1");
    }
    void formats()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberFormat::Format(value, pattern), expected);
    }

    void countsAndReuse()
    {
        const NumberFormat count(QStringLiteral("共计0条记录"));
        QCOMPARE(count.FormatCount(0), QStringLiteral("共计0条记录"));
        QCOMPARE(count.FormatCount(100000), QStringLiteral("共计100000条记录"));
        QCOMPARE(count.Pattern(), QStringLiteral("共计0条记录"));
        QVERIFY(!count.IsEmpty());
        QVERIFY(NumberFormat().IsEmpty());
    }

    void nonFiniteValues()
    {
        const NumberFormat f(QStringLiteral(",0.00"));
        QCOMPARE(f.Format(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
        QCOMPARE(f.Format(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
        QCOMPARE(f.Format(std::numeric_limits<double>::denorm_min()), QStringLiteral("0.00"));
    }
};

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
