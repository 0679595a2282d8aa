/*
 * Turns parsed text expressions into printed text for the row, page and scope the layout code
 * sets. Text joins every segment's text, and for a single reference it also hands back the typed
 * value. Totals are cached by aggregate, field and scope. Date and time come from one moment taken
 * when the evaluator is made, so every page shows the same.
 */
#include "Evaluator.h"
#include "Aggregate.h"
#include "ReportTemplate.h"
#include "platform/db/Query.h"
#include "platform/ui/Formats.h"

Evaluator::Evaluator(const Query* data, GetValueHandler handler, const std::vector<TemplateVariable>& variables)
    : data_(data), handler_(std::move(handler))
{
    // Lower-casing makes variable lookup ignore case; a repeated name keeps its last value.
    for (const TemplateVariable& v : variables) variables_.insert(v.name.toLower(), v.value);
}

QString Evaluator::Text(const TextExpression& expression, const ValueFormat& format, QVariant* single)
{
    if (single) *single = QVariant();
    // Only a single reference yields a typed value; mixed text leaves single Null.
    if (single && expression.IsSingleReference()) return SegmentText(expression.Segments().front(), format, single);
    QString out;
    for (const TextExpression::Segment& s : expression.Segments()) out += SegmentText(s, format, nullptr);
    return out;
}

// Each reference is evaluated once; its value is handed out when asked for.
QString Evaluator::SegmentText(const TextExpression::Segment& s, const ValueFormat& format, QVariant* value)
{
    using Kind = TextExpression::Kind;
    if (s.kind == Kind::Literal) return s.text;
    if (s.kind == Kind::TotalPages) {
        if (value) *value = QString(TotalPagesMarker());
        return TotalPagesMarker();
    }
    // A plain field whose typed value is not wanted takes the data set's own text without building
    // a QVariant.
    if (s.kind == Kind::Field && format.IsPlain() && !value) return row_ >= 0 && data_ ? data_->Text(row_, s.field) : QString();
    const QVariant v = Value(s);
    if (value) *value = v;
    switch (s.kind) {
    case Kind::Page:
    case Kind::Line: return QString::number(v.toInt());
    case Kind::Date: return Formats::DateTime(now_, QStringLiteral("yyyy-mm-dd"));
    case Kind::Time: return Formats::DateTime(now_, QStringLiteral("hh:nn:ss"));
    case Kind::Field:
        // Without a format a field prints as the data set shows it.
        if (format.IsPlain()) return row_ >= 0 && data_ ? data_->Text(row_, s.field) : QString();
        return format.Text(v);
    case Kind::Aggregate:
        // A count is a whole number whatever the object's number format.
        return s.aggregate == AggregateKind::Count ? ValueFormat::PlainText(v) : format.Text(v);
    default: return format.Text(v);
    }
}

QVariant Evaluator::Value(const TextExpression::Segment& segment)
{
    switch (segment.kind) {
    case TextExpression::Kind::Literal: return segment.text;
    case TextExpression::Kind::Field: return row_ >= 0 && data_ ? data_->Value(row_, segment.field) : QVariant();
    case TextExpression::Kind::Variable: return Variable(segment.text);
    case TextExpression::Kind::Aggregate: return Total(segment);
    case TextExpression::Kind::Page: return page_;
    // Lines count from the line base: rows 10 and 11 with base 10 print 1 and 2.
    case TextExpression::Kind::Line: return row_ - lineBase_ + 1;
    case TextExpression::Kind::Date: return now_.date();
    case TextExpression::Kind::Time: return now_.time();
    case TextExpression::Kind::TotalPages: return QString(TotalPagesMarker());
    }
    return {};
}

QVariant Evaluator::Variable(const QString& name) const
{
    QVariant value;
    const auto declared = variables_.constFind(name.toLower());
    if (declared != variables_.constEnd()) value = *declared;
    if (handler_) {
        // The handler starts from the declared value, and its answer is used only when it returns
        // true.
        QVariant answer = value;
        if (handler_(name, answer)) return answer;
    }
    return value;
}

QVariant Evaluator::Total(const TextExpression::Segment& segment)
{
    if (!data_) return segment.aggregate == AggregateKind::Count || segment.aggregate == AggregateKind::Sum ? QVariant(0) : QVariant();
    // The key includes the scope, so a group's totals and totals over other rows are cached apart;
    // entries are only ever added.
    const auto key = std::make_tuple(int(segment.aggregate), segment.field, scopeFirst_, scopeLast_);
    const auto found = totals_.find(key);
    if (found != totals_.end()) return found->second;
    const QVariant value = Aggregate::Compute(segment.aggregate, *data_, segment.field, scopeFirst_, scopeLast_);
    totals_.emplace(key, value);
    return value;
}
