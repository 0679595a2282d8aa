#pragma once
#include <QString>
#include <vector>

class Query;

enum class AggregateKind { Sum, Count, Avg, Min, Max };

// A text of a report object, split into literal text and the references written in brackets:
//   [zcCode]          a field of the linked data set, or else a variable
//   [mhtitle]         a variable: asked from the get-value handler, then the template's variables
//   [SUM(zcAmount)]   SUM, COUNT, AVG, MIN or MAX over a field ([COUNT()] counts rows)
//   [PAGE#] [TOTALPAGES] [DATE] [TIME] [LINE#]   built-in values
// A "[" without its closing "]" is literal text. Names keep the spelling of the template.
class TextExpression {
public:
    enum class Kind { Literal, Field, Variable, Page, TotalPages, Date, Time, Line, Aggregate };
    struct Segment {
        Kind kind = Kind::Literal;
        QString text;   // literal text, or the name as written (aggregate: its argument)
        int field = -1; // column in the data set (fields and aggregates over a field)
        AggregateKind aggregate = AggregateKind::Sum;
    };

    TextExpression() = default;
    explicit TextExpression(const QString& text);
    // A group condition: bracketed references, or else one bare field or variable name.
    static TextExpression Condition(const QString& text);

    // Resolves names to fields of the data set (none when null); unresolved names are variables.
    void Bind(const Query* dataSet);

    const std::vector<Segment>& Segments() const { return segments_; }
    bool IsEmpty() const { return segments_.empty(); }
    bool IsLiteral() const { return segments_.size() == 1 && segments_[0].kind == Kind::Literal; }
    // True when the text is exactly one reference (its value can be exported as a typed value).
    bool IsSingleReference() const { return segments_.size() == 1 && segments_[0].kind != Kind::Literal; }
    bool Uses(Kind kind) const;

private:
    static Segment Reference(const QString& inner);
    std::vector<Segment> segments_;
};
