/*
 * Parses a number pattern once into sections of placeholder and literal items, then formats values
 * with it. The constructor splits the pattern at unquoted semicolons and parses each piece. Format
 * picks a section by sign, and Rounded turns the value's exact decimal expansion into integer and
 * fraction digits at that section's decimals. A value that rounds to zero switches to the zero
 * section, and Apply lays the digits into the section's placeholders. sections_ is the only state
 * and never changes after construction.
 */
#include "NumberFormat.h"
#include <QStringList>
#include <charconv>
#include <cmath>

namespace {

// Splits at ";" outside quotes.
QStringList SplitSections(const QString& pattern)
{
    // Starts with one empty section, so a pattern without ";" yields exactly one. Quote characters
    // are kept in the text for ParseSection, so "a';'b" stays one section.
    QStringList sections(QString{});
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << QString();
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// The exact decimal expansion of a finite, non-negative double: every digit it holds.
QByteArray ExactDecimal(double value)
{
    // frexp gives value = m·2^e with m in [0.5, 1); the lowest mantissa bit is 2^(e-53), which
    // needs 53-e decimal places. For 1e300 that is 0 places; subnormals need over a thousand,
    // hence the buffer.
    int exponent = 0;
    std::frexp(value, &exponent);
    const int places = std::max(0, 53 - exponent);  // enough for the lowest bit of the mantissa
    char buffer[1500];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    return QByteArray(buffer, int(result.ptr - buffer));
}

// Adds one unit in the last place of a string of decimal digits; returns the carry out.
bool Increment(QByteArray& digits)
{
    // The carry ripples from the right: "199" becomes "200" (false), "99" becomes "00" (true), and
    // an empty string returns true at once.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern) : pattern_(pattern)
{
    if (pattern.isEmpty()) return;
    for (const QString& text : SplitSections(pattern)) sections_.push_back(ParseSection(text));
}

NumberFormat::Section NumberFormat::ParseSection(const QString& text)
{
    Section s;
    bool afterPoint = false;
    int firstZero = -1;
    auto literal = [&s](const QString& t) {
        if (!s.items.empty() && s.items.back().kind == Item::Literal)
            s.items.back().text += t;
        else
            s.items.push_back({Item::Literal, t});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // The text between the quotes becomes a literal. An unmatched quote takes the rest of
            // the section, and setting i to stop makes the loop's ++i step past the closing quote.
            const qsizetype end = text.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            literal(text.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            s.items.push_back({Item::Digit, {}, c == u'0'});
            if (afterPoint) {
                ++s.decimals;
                // minDecimals ends at the last "0": "0.0#0#" gives 4 decimals with minDecimals 3.
                if (c == u'0') s.minDecimals = s.decimals;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = s.integerPlaces;
                ++s.integerPlaces;
            }
        } else if (c == u'.') {
            // Only the first point becomes an item; any later "." adds nothing to the output.
            if (!afterPoint) s.items.push_back({Item::Point, {}});
            afterPoint = true;
        } else if (c == u',') {
            s.thousands = true;
        } else {
            literal(QString(c));
        }
    }
    // "#,##0" has 4 integer places with the first "0" at place 3, so one digit is forced; with
    // "##" none is forced, and 0.5 shows no integer digit.
    s.minIntegerDigits = firstZero < 0 ? 0 : s.integerPlaces - firstZero;
    return s;
}

bool NumberFormat::Digits::IsZero() const
{
    for (const QChar c : integer + fraction)
        if (c != u'0') return false;
    return true;
}

NumberFormat::Digits NumberFormat::Rounded(double absolute, int decimals)
{
    const QByteArray exact = ExactDecimal(absolute);
    const qsizetype point = exact.indexOf('.');
    QByteArray integer = point < 0 ? exact : exact.left(point);
    QByteArray fraction = point < 0 ? QByteArray() : exact.mid(point + 1);
    // Because the expansion is exact, a first dropped digit of 5 or more means at least half a
    // unit, so rounding is half away from zero. For example, 0.125 at 2 decimals has '5' at
    // position 2, so "12" becomes "13".
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction = fraction.left(decimals).leftJustified(decimals, '0');
    // The integer is incremented only when the fraction carries out. 9.996 at 2 decimals gives
    // "99" to "00", then "9" to "0", then a prepended "1", so "10.00". With 0 decimals the empty
    // fraction always carries, so 2.5 becomes "3".
    if (roundUp && Increment(fraction) && Increment(integer)) integer.prepend('1');
    while (!integer.isEmpty() && integer.front() == '0') integer.remove(0, 1);
    return {QString::fromLatin1(integer), QString::fromLatin1(fraction)};
}

const NumberFormat::Section* NumberFormat::SectionFor(int index) const
{
    if (index < int(sections_.size()) && !sections_[size_t(index)].items.empty()) return &sections_[size_t(index)];
    return nullptr;
}

QString NumberFormat::Format(double value) const
{
    if (sections_.empty()) return QString::number(value, 'g', 15);
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const Section* negative = value < 0 ? SectionFor(1) : nullptr;
    const Section& chosen = negative ? *negative : sections_.front();
    const Digits digits = Rounded(std::fabs(value), chosen.decimals);
    // -0.004 with "0.00" rounds to all zeros, so it goes to the zero section and prints without a
    // sign. That section is rounded again at its own decimals.
    if (digits.IsZero() || value == 0) {
        const Section* zero = SectionFor(2);
        const Section& z = zero ? *zero : sections_.front();
        return Apply(z, Rounded(0, z.decimals), false);
    }
    // The minus is written here only when a negative value fell back to the first section.
    return Apply(chosen, digits, value < 0 && !negative);
}

// Walks the section's items: literals as they stand, the integer digits at the integer
// placeholders (digits beyond them at the first one), the fraction at the placeholders after the
// point, trailing zeros dropped down to the last "0".
QString NumberFormat::Apply(const Section& section, const Digits& digits, bool minus)
{
    // A value below 1 has an empty integer string; with minIntegerDigits 1 it becomes "0".
    const QString integer = digits.integer.rightJustified(section.minIntegerDigits, u'0');
    qsizetype shownDecimals = digits.fraction.size();
    while (shownDecimals > section.minDecimals && digits.fraction[shownDecimals - 1] == u'0') --shownDecimals;

    QString out;
    bool numberStarted = false;
    int integerPlace = 0, decimalPlace = 0;
    // The power is counted from the units digit. A comma follows every digit whose power is a
    // positive multiple of 3, so 1234 prints as "1,234".
    auto putIntegerDigit = [&](qsizetype power) {
        out += integer[integer.size() - 1 - power];
        if (section.thousands && power > 0 && power % 3 == 0) out += u',';
    };
    auto startNumber = [&] {
        if (numberStarted) return;
        numberStarted = true;
        if (minus) out += u'-';
        // Digits above the placeholders go out at the first one: "0" with 1234 writes "123" here
        // and "4" at the placeholder.
        for (qsizetype power = integer.size() - 1; power >= section.integerPlaces; --power) putIntegerDigit(power);
    };
    for (const Item& item : section.items) {
        switch (item.kind) {
        case Item::Literal:
            out += item.text;
            break;
        case Item::Point:
            startNumber();
            if (shownDecimals > 0) out += u'.';
            break;
        case Item::Digit:
            startNumber();
            if (integerPlace < section.integerPlaces) {
                const qsizetype power = section.integerPlaces - 1 - integerPlace++;
                // Powers at or above the integer's length print nothing, so "###0" with 5 gives
                // just "5".
                if (power < integer.size()) putIntegerDigit(power);
            } else if (decimalPlace < shownDecimals) {
                out += digits.fraction[decimalPlace++];
            }
            break;
        }
    }
    return out;
}
