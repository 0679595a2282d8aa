/*
 * Splits the text of a report object into segments: literal runs and bracketed references, which
 * Reference sorts into built-ins, aggregates or names. Bind later resolves each name against a
 * data set, so it becomes a Field or stays a Variable. Condition parses group conditions, which
 * may also be one bare name.
 */
#include "TextExpression.h"
#include "platform/db/Query.h"
#include <QRegularExpression>

namespace {

// The index of the "]" that closes the "[" at open, or -1.
qsizetype ClosingBracket(const QString& text, qsizetype open)
{
    // Brackets nest. For "[SUM([x])]" opened at 0, depth goes 1, 2, 1, 0, and the last "]" is
    // returned, so inner brackets stay inside the reference.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'[') ++depth;
        else if (text[i] == u']' && --depth == 0) return i;
    }
    return -1;
}

// "zcAmount", "[zcAmount]" and "\"zcAmount\"" all name the field zcAmount.
QString Unwrap(QString name)
{
    name = name.trimmed();
    // Strips only one outer pair of brackets or quotes, then trims again.
    if (name.size() >= 2 && ((name.front() == u'[' && name.back() == u']') || (name.front() == u'"' && name.back() == u'"')))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

bool ToAggregate(const QString& name, AggregateKind& kind)
{
    // Matched without regard to case, so "sum" works as well as "SUM".
    static const std::pair<const char*, AggregateKind> table[] = {
        {"SUM", AggregateKind::Sum}, {"COUNT", AggregateKind::Count}, {"AVG", AggregateKind::Avg},
        {"MIN", AggregateKind::Min}, {"MAX", AggregateKind::Max}};
    for (const auto& [text, value] : table)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) {
            kind = value;
            return true;
        }
    return false;
}

}  // namespace

TextExpression::TextExpression(const QString& text)
{
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // A "[" with no closing bracket is added to the literal text character by character.
        const qsizetype close = text[i] == u'[' ? ClosingBracket(text, i) : -1;
        if (close < 0) {
            literal += text[i++];
            continue;
        }
        // Pending literal text is stored before each reference, so segments keep the order of the
        // text; an empty literal is never stored, so "[a][b]" gives two references only.
        if (!literal.isEmpty()) segments_.push_back({Kind::Literal, literal});
        literal.clear();
        segments_.push_back(Reference(text.mid(i + 1, close - i - 1)));
        i = close + 1;
    }
    if (!literal.isEmpty()) segments_.push_back({Kind::Literal, literal});
}

TextExpression TextExpression::Condition(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Empty or bracketed text parses as usual. Otherwise the whole trimmed text is one reference,
    // so "zcCode" acts like "[zcCode]".
    if (trimmed.isEmpty() || trimmed.contains(u'[')) return TextExpression(trimmed);
    TextExpression e;
    e.segments_.push_back(Reference(trimmed));
    return e;
}

TextExpression::Segment TextExpression::Reference(const QString& inner)
{
    const QString name = inner.trimmed();
    const QString upper = name.toUpper();
    // Compared in upper case, so "[page#]" works too, while the segment keeps the name as written.
    if (upper == u"PAGE#") return {Kind::Page, name};
    if (upper == u"TOTALPAGES") return {Kind::TotalPages, name};
    if (upper == u"DATE") return {Kind::Date, name};
    if (upper == u"TIME") return {Kind::Time, name};
    if (upper == u"LINE#") return {Kind::Line, name};
    // A name followed by a bracketed argument: "SUM(zcAmount)" captures "SUM" and "zcAmount", and
    // Unwrap makes "SUM([zcAmount])" the same. "COUNT()" captures an empty argument. A name that
    // is no aggregate, such as "FOO(x)", falls through to a variable named "FOO(x)".
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\s*\\((.*)\\)$"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = call.match(name);
    AggregateKind aggregate{};
    if (m.hasMatch() && ToAggregate(m.captured(1), aggregate)) {
        Segment s{Kind::Aggregate, Unwrap(m.captured(2))};
        s.aggregate = aggregate;
        return s;
    }
    return {Kind::Variable, name};
}

void TextExpression::Bind(const Query* dataSet)
{
    for (Segment& s : segments_) {
        // Fields and variables are both resolved again, so a later Bind with another data set (or
        // null) turns a field that is no longer found back into a variable.
        if (s.kind == Kind::Field || s.kind == Kind::Variable) {
            s.field = dataSet ? dataSet->FindField(s.text) : -1;
            s.kind = s.field >= 0 ? Kind::Field : Kind::Variable;
        } else if (s.kind == Kind::Aggregate) {
            // An aggregate with an empty argument, such as COUNT(), keeps field -1; its kind stays
            // Aggregate either way.
            s.field = dataSet && !s.text.isEmpty() ? dataSet->FindField(s.text) : -1;
        }
    }
}

bool TextExpression::Uses(Kind kind) const
{
    for (const Segment& s : segments_)
        if (s.kind == kind) return true;
    return false;
}
