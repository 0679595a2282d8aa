#include "PreparedReport.h"
#include "ValueFormat.h"
#include <QLocale>
#include <QStringList>

std::shared_ptr<const ItemStyle> MakeStyle(const ReportObject& o)
{
    auto style = std::make_shared<ItemStyle>();
    style->font = o.font;
    style->color = o.color;
    style->hAlign = o.hAlign;
    style->vAlign = o.vAlign;
    style->wordWrap = o.wordWrap;
    style->frame = o.frame;
    style->fill = o.fill;
    style->lineWidth = o.lineWidth;
    style->showText = o.showText;
    return style;
}

QStringList PreparedReport::Texts(int page) const
{
    QStringList texts;
    for (const PreparedItem& item : pages.at(size_t(page)).items)
        if (item.type == ObjectType::Text) texts << item.text;
    return texts;
}

QStringList PreparedReport::Texts(int page, BandKind band) const
{
    QStringList texts;
    for (const PreparedItem& item : pages.at(size_t(page)).items)
        if (item.type == ObjectType::Text && item.band == band) texts << item.text;
    return texts;
}

std::vector<const PreparedItem*> PreparedReport::Items(BandKind band) const
{
    std::vector<const PreparedItem*> items;
    for (const PreparedPage& page : pages)
        for (const PreparedItem& item : page.items)
            if (item.band == band) items.push_back(&item);
    return items;
}

ItemPosition PreparedReport::Find(const QString& text, ItemPosition after) const
{
    if (text.isEmpty() || pages.empty()) return {};
    // Visit every item once, starting just after `after`.
    size_t total = 0;
    for (const PreparedPage& p : pages) total += p.items.size();
    if (total == 0) return {};
    int page = after.Valid() ? after.page : 0;
    int item = after.Valid() ? after.item + 1 : 0;
    for (size_t visited = 0; visited <= total; ) {
        if (item >= int(pages[size_t(page)].items.size())) {
            page = (page + 1) % int(pages.size());
            item = 0;
            if (pages[size_t(page)].items.empty()) continue;
        }
        const PreparedItem& candidate = pages[size_t(page)].items[size_t(item)];
        if ((candidate.type == ObjectType::Text || candidate.type == ObjectType::BarCode)
            && candidate.text.contains(text, Qt::CaseInsensitive))
            return {page, item};
        ++item;
        ++visited;
    }
    return {};
}

const PreparedItem* PreparedReport::TextItem(ItemPosition at) const
{
    if (at.page < 0 || at.page >= PageCount()) return nullptr;
    const std::vector<PreparedItem>& items = pages[size_t(at.page)].items;
    if (at.item < 0 || at.item >= int(items.size())) return nullptr;
    const PreparedItem& item = items[size_t(at.item)];
    return item.type == ObjectType::Text ? &item : nullptr;
}

bool PreparedReport::SetText(ItemPosition at, const QString& text)
{
    const PreparedItem* found = TextItem(at);
    if (!found || found->text == text) return false;
    PreparedItem& item = pages[size_t(at.page)].items[size_t(at.item)];
    QVariant value;
    if (ValueFormat::IsNumber(item.value)) {
        QString plain = text.trimmed();
        plain.remove(u',');
        bool ok = false;
        const double number = QLocale::c().toDouble(plain, &ok);
        if (ok) value = number;
    }
    item.text = text;
    item.value = value;
    return true;
}
