/*
 * Builds the compiled objects in the band's order, so index i matches band.objects[i]. Only text
 * and bar-code objects get a bound expression and format, and only group headers get a bound
 * condition; pointers into band are kept, so it must outlive this.
 */
#include "CompiledBand.h"

CompiledBand::CompiledBand(const ReportBand& band, const Query* dataSet) : source(&band)
{
    for (const ReportObject& o : band.objects) {
        CompiledObject c;
        c.source = &o;
        c.style = MakeStyle(o);
        if (o.type == ObjectType::Text || o.type == ObjectType::BarCode) {
            c.text = TextExpression(o.text);
            c.text.Bind(dataSet);
            c.format = ValueFormat(o.format);
            c.usesTotalPages = c.text.Uses(TextExpression::Kind::TotalPages);
        }
        objects.push_back(std::move(c));
    }
    if (band.kind == BandKind::GroupHeader) {
        condition = TextExpression::Condition(band.condition);
        condition.Bind(dataSet);
    }
}
