#pragma once
#include <QString>
#include <vector>

// A Delphi FormatFloat pattern, parsed once and applied to any number of values.
//
// A pattern has up to three sections, "positive;negative;zero". A negative value formatted by a
// second section gets no minus sign of its own: the section writes one if it wants one
// ("合计：￥,0.00;￥-,0.00" shows -1234.5 as "合计：￥-1,234.50"). An empty or missing negative or
// zero section falls back to the first, which then puts "-" before the first digit.
// In a section: "0" is a digit that is always shown, "#" a digit shown only when significant, the
// first "." the decimal point, and any "," asks for thousands separators wherever it stands.
// Everything else is literal text, also in '...' or "..." quotes. "%" is literal too: Delphi does
// not scale the value, and the forms rely on that (",0.00%" shows the per-cent figure 6 as "6.00%").
// Exponent formats are not supported; "E" is literal.
//
// Rounding is half away from zero on the exact decimal value the double holds: 0.125 with "0.00"
// gives "0.13", while 2.675 (stored as 2.67499999999999982...) gives "2.67". A value that rounds to
// zero at the shown digits is formatted as zero (zero section, else the first, without a sign).
class NumberFormat {
public:
    NumberFormat() = default;  // empty pattern: the value in general format, up to 15 digits
    explicit NumberFormat(const QString& pattern);

    QString Pattern() const { return pattern_; }
    bool IsEmpty() const { return sections_.empty(); }

    QString Format(double value) const;
    // Footer counts such as "共计0条记录".
    QString FormatCount(qint64 count) const { return Format(double(count)); }

    static QString Format(double value, const QString& pattern) { return NumberFormat(pattern).Format(value); }

private:
    struct Item {
        enum Kind { Literal, Digit, Point } kind;
        QString text;    // literal text
        bool zero = false;  // a "0" placeholder (else "#")
    };
    struct Section {
        std::vector<Item> items;
        int integerPlaces = 0;   // placeholders before the decimal point
        int minIntegerDigits = 0;  // from the first "0" before the point
        int decimals = 0;        // placeholders after the point
        int minDecimals = 0;     // up to the last "0" after the point
        bool thousands = false;
    };
    struct Digits {
        QString integer;   // without leading zeros; empty for a value below 1
        QString fraction;  // exactly `decimals` digits
        bool IsZero() const;
    };

    static Section ParseSection(const QString& text);
    static Digits Rounded(double absolute, int decimals);
    static QString Apply(const Section& section, const Digits& digits, bool minus);
    const Section* SectionFor(int index) const;

    QString pattern_;
    std::vector<Section> sections_;
};
