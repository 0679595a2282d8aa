#pragma once
#include "TextExpression.h"
#include "ValueFormat.h"
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

class Query;
struct TemplateVariable;

// Answers a variable by name (as written in the template): true and the value when it knows it.
using GetValueHandler = std::function<bool(const QString& name, QVariant& value)>;

// Works out the values of an object's references while a report is laid out: fields of the
// current row, variables, totals over the current scope of rows and the built-in values.
class Evaluator {
public:
    Evaluator(const Query* data, GetValueHandler handler, const std::vector<TemplateVariable>& variables);

    void SetRow(int row) { row_ = row; }
    void SetLineBase(int firstRow) { lineBase_ = firstRow; }
    void SetPage(int page) { page_ = page; }
    // Totals count the rows [first, last).
    void SetScope(int first, int last) { scopeFirst_ = first; scopeLast_ = last; }

    // The printed text; `single` receives the typed value when the text is one reference.
    QString Text(const TextExpression& expression, const ValueFormat& format, QVariant* single = nullptr);
    QVariant Value(const TextExpression::Segment& segment);

    // Stands for the page count in prepared texts until the last page is known.
    static QChar TotalPagesMarker() { return QChar(0xE000); }

private:
    QString SegmentText(const TextExpression::Segment& segment, const ValueFormat& format, QVariant* value);
    QVariant Variable(const QString& name) const;
    QVariant Total(const TextExpression::Segment& segment);

    const Query* data_;
    GetValueHandler handler_;
    QHash<QString, QString> variables_;  // by lower-case name
    QDateTime now_ = QDateTime::currentDateTime();
    int row_ = -1;
    int lineBase_ = 0;
    int page_ = 1;
    int scopeFirst_ = 0;
    int scopeLast_ = 0;
    std::map<std::tuple<int, int, int, int>, QVariant> totals_;
};
