#pragma once
#include <QDate>
#include <QString>
#include <QTest>

// Today as the code under test read it. A test may cross midnight between its own reading of the
// date and the code's, so today is any day from the one read when the span is made to the one read
// when a date is checked: make the span before the action that reads the date.
class TodaySpan {
public:
    TodaySpan() : first_(QDate::currentDate()) {}
    // Whether `date` is `days` days after a day of the span.
    bool Holds(const QDate& date, int days = 0) const
    {
        return date.isValid() && date >= first_.addDays(days) && date <= QDate::currentDate().addDays(days);
    }
    QString Describe(const QDate& date, int days = 0) const
    {
        return QStringLiteral("%1 is not %2 day(s) after a day from %3 to %4")
            .arg(date.toString(Qt::ISODate))
            .arg(days)
            .arg(first_.toString(Qt::ISODate), QDate::currentDate().toString(Qt::ISODate));
    }

private:
    QDate first_;
};

// QCOMPARE of a date with today (plus `days`) as the span saw it.
#define COMPARE_TODAY(span, actual, days)                                                        \
    do {                                                                                         \
        const QDate shownDate_ = (actual);                                                       \
        QVERIFY2((span).Holds(shownDate_, days), qPrintable((span).Describe(shownDate_, days))); \
    } while (false)
