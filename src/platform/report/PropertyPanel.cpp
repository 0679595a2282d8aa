/*
 * A side panel of designer fields for either one report object or one band, with one group box for
 * each. ShowObject and ShowBand copy the item into a private copy and into the fields while
 * `loading_` is set. Every change the user makes then runs ReadObject or ReadBand, which reads all
 * fields of that group back into the copy and emits the whole copy. Kinds of object that do not
 * use a field get it disabled, not hidden. ShowNothing hides both groups.
 */
#include "PropertyPanel.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Colours offered for text, lines and fills (the first fill entry is "none").
const std::pair<const char*, QRgb> kColours[] = {
    {"黑色", 0x000000}, {"白色", 0xFFFFFF}, {"浅灰", 0xE0E0E0}, {"灰色", 0x808080},
    {"红色", 0xFF0000}, {"蓝色", 0x0000FF}, {"绿色", 0x008000}, {"黄色", 0xFFFF00}};

// With `withNone`, a default (invalid) QColor comes first as the "none" choice, so picking it
// makes ReadObject store an invalid fill colour.
void FillColours(QComboBox* combo, bool withNone)
{
    if (withNone) combo->addItem(QStringLiteral("无"), QColor());
    for (const auto& [name, rgb] : kColours) combo->addItem(QString::fromUtf8(name), QColor(rgb));
}

// Entries are matched by their stored QColor. A colour that is not in the list is appended under
// its #rrggbb name and selected. For example, 0x123456 shown in the colour list of 8 entries
// becomes entry 8, "#123456". Showing it again finds that entry, so the list does not grow a
// second time.
void SelectColour(QComboBox* combo, const QColor& colour)
{
    int index = combo->findData(colour);
    if (index < 0) {
        combo->addItem(colour.name(), colour);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Puts several fields on one form row. The container has no parent until the form row takes it.
// Zero margins keep it level with single-widget rows, and the trailing stretch packs the widgets
// to the left.
QWidget* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch();
    return row;
}

}  // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("lblSelection"));
    layout->addWidget(title_);
    // Both groups must exist before ShowNothing runs, because it hides them.
    objectBox_ = BuildObjectBox();
    bandBox_ = BuildBandBox();
    layout->addWidget(objectBox_);
    layout->addWidget(bandBox_);
    layout->addStretch();
    ShowNothing();
}

QDoubleSpinBox* PropertyPanel::Spin(const char* name, double min, double max, double step)
{
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setDecimals(2);
    // Without keyboard tracking, valueChanged fires only when the edit is finished or stepped.
    // Typing "12" therefore emits one change, not a change for the partial "1".
    spin->setKeyboardTracking(false);
    return spin;
}

QCheckBox* PropertyPanel::Check(const char* name, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QLatin1String(name));
    return check;
}

QComboBox* PropertyPanel::Combo(const char* name, const QStringList& items, bool editable)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    // An editable combo accepts text outside its list, which is read back through currentText.
    combo->setEditable(editable);
    return combo;
}

QGroupBox* PropertyPanel::BuildObjectBox()
{
    auto* box = new QGroupBox(QStringLiteral("对象"), this);
    box->setObjectName(QStringLiteral("grpObject"));
    auto* form = new QFormLayout(box);
    x_ = Spin("spinX", -1000, 2000, 0.5);
    y_ = Spin("spinY", -1000, 2000, 0.5);
    width_ = Spin("spinWidth", 0, 2000, 0.5);
    height_ = Spin("spinHeight", 0, 2000, 0.5);
    form->addRow(QStringLiteral("左/上(mm)"), Row({x_, y_}));
    form->addRow(QStringLiteral("宽/高(mm)"), Row({width_, height_}));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("edtText"));
    text_->setMaximumHeight(70);
    form->addRow(QStringLiteral("内容"), text_);
    // The empty first entry is the choice of no display format. Because the combo is editable, any
    // other format string can be typed.
    format_ = Combo("cbFormat", {QString(), QStringLiteral(",0.00;-,0.00"), QStringLiteral("0.00"), QStringLiteral("0"),
                                 QStringLiteral("0.00%"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy年mm月dd日")},
                    true);
    form->addRow(QStringLiteral("显示格式"), format_);
    fontName_ = Combo("cbFontName", {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"), QStringLiteral("仿宋")}, true);
    fontSize_ = Spin("spinFontSize", 4, 72, 0.5);
    form->addRow(QStringLiteral("字体"), Row({fontName_, fontSize_}));
    bold_ = Check("chkBold", QStringLiteral("粗体"));
    italic_ = Check("chkItalic", QStringLiteral("斜体"));
    underline_ = Check("chkUnderline", QStringLiteral("下划线"));
    form->addRow(QString(), Row({bold_, italic_, underline_}));
    hAlign_ = Combo("cbHAlign", {QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    vAlign_ = Combo("cbVAlign", {QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
    form->addRow(QStringLiteral("对齐"), Row({hAlign_, vAlign_}));
    wordWrap_ = Check("chkWordWrap", QStringLiteral("自动换行"));
    form->addRow(QString(), wordWrap_);
    frameLeft_ = Check("chkFrameLeft", QStringLiteral("左"));
    frameTop_ = Check("chkFrameTop", QStringLiteral("上"));
    frameRight_ = Check("chkFrameRight", QStringLiteral("右"));
    frameBottom_ = Check("chkFrameBottom", QStringLiteral("下"));
    form->addRow(QStringLiteral("边框"), Row({frameLeft_, frameTop_, frameRight_, frameBottom_}));
    frameWidth_ = Spin("spinFrameWidth", 0.1, 5, 0.1);
    form->addRow(QStringLiteral("边框线宽"), frameWidth_);
    colour_ = Combo("cbColor", {});
    FillColours(colour_, false);
    fill_ = Combo("cbFill", {});
    FillColours(fill_, true);
    form->addRow(QStringLiteral("颜色/填充"), Row({colour_, fill_}));
    lineWidth_ = Spin("spinLineWidth", 0.1, 5, 0.1);
    form->addRow(QStringLiteral("线宽(mm)"), lineWidth_);
    symbology_ = Combo("cbSymbology", {QStringLiteral("Code128"), QStringLiteral("Code39"), QStringLiteral("EAN13"), QStringLiteral("QR")});
    showText_ = Check("chkShowText", QStringLiteral("显示文字"));
    form->addRow(QStringLiteral("条码类型"), Row({symbology_, showText_}));

    // Every field of the group leads to ReadObject. It re-reads all of them, so the order of the
    // connections does not matter.
    for (QDoubleSpinBox* s : {x_, y_, width_, height_, fontSize_, frameWidth_, lineWidth_})
        connect(s, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::ReadObject);
    for (QCheckBox* c : {bold_, italic_, underline_, wordWrap_, frameLeft_, frameTop_, frameRight_, frameBottom_, showText_})
        connect(c, &QCheckBox::toggled, this, &PropertyPanel::ReadObject);
    for (QComboBox* c : {hAlign_, vAlign_, fill_, colour_, symbology_})
        connect(c, &QComboBox::currentIndexChanged, this, &PropertyPanel::ReadObject);
    // The editable combos report on text changes, so typed text counts as well as a picked entry.
    // This happens on each keystroke.
    for (QComboBox* c : {format_, fontName_}) connect(c, &QComboBox::currentTextChanged, this, &PropertyPanel::ReadObject);
    // Fires on every keystroke and also on insertions by InsertText, each emitting the whole
    // object.
    connect(text_, &QPlainTextEdit::textChanged, this, &PropertyPanel::ReadObject);
    return box;
}

QGroupBox* PropertyPanel::BuildBandBox()
{
    auto* box = new QGroupBox(QStringLiteral("栏目"), this);
    box->setObjectName(QStringLiteral("grpBand"));
    auto* form = new QFormLayout(box);
    bandHeight_ = Spin("spinBandHeight", 0, 1000, 0.5);
    form->addRow(QStringLiteral("高度(mm)"), bandHeight_);
    condition_ = new QLineEdit(this);
    condition_->setObjectName(QStringLiteral("edtCondition"));
    form->addRow(QStringLiteral("分组条件"), condition_);
    newPage_ = Check("chkNewPage", QStringLiteral("每组另起一页"));
    stretch_ = Check("chkStretch", QStringLiteral("随内容伸展"));
    form->addRow(QString(), newPage_);
    form->addRow(QString(), stretch_);
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::ReadBand);
    // The condition is reported only when editing finishes (Enter or focus leaving), not on each
    // keystroke.
    connect(condition_, &QLineEdit::editingFinished, this, &PropertyPanel::ReadBand);
    connect(newPage_, &QCheckBox::toggled, this, &PropertyPanel::ReadBand);
    connect(stretch_, &QCheckBox::toggled, this, &PropertyPanel::ReadBand);
    return box;
}

void PropertyPanel::ShowObject(const ReportObject& o)
{
    // Each setter below emits its change signal. With `loading_` set, ReadObject ignores those
    // signals, so no half-loaded object is emitted while the fields are being filled.
    loading_ = true;
    // Members the panel has no field for, such as the type and the name, survive in this copy and
    // go out unchanged with every ObjectChanged.
    object_ = o;
    title_->setText(ReportNames::ObjectCaption(o.type) + (o.name.isEmpty() ? QString() : QStringLiteral("：") + o.name));
    x_->setValue(o.rect.x());
    y_->setValue(o.rect.y());
    width_->setValue(o.rect.width());
    height_->setValue(o.rect.height());
    // The text is replaced only when it differs. When the object comes back unchanged after the
    // user's own typing, the cursor and the undo history of the field are kept.
    if (text_->toPlainText() != o.text) text_->setPlainText(o.text);
    format_->setCurrentText(o.format);
    fontName_->setCurrentText(o.font.family);
    fontSize_->setValue(o.font.size);
    bold_->setChecked(o.font.bold);
    italic_->setChecked(o.font.italic);
    underline_->setChecked(o.font.underline);
    // The combo index is the enum's integer value. The combo entries must stay in the same order
    // as HAlign and VAlign, and the symbology entries in the order of Symbology.
    hAlign_->setCurrentIndex(int(o.hAlign));
    vAlign_->setCurrentIndex(int(o.vAlign));
    wordWrap_->setChecked(o.wordWrap);
    frameLeft_->setChecked(o.frame.left);
    frameTop_->setChecked(o.frame.top);
    frameRight_->setChecked(o.frame.right);
    frameBottom_->setChecked(o.frame.bottom);
    frameWidth_->setValue(o.frame.width);
    SelectColour(colour_, o.color);
    SelectColour(fill_, o.fill);
    lineWidth_->setValue(o.lineWidth);
    symbology_->setCurrentIndex(int(o.symbology));
    showText_->setChecked(o.showText);
    objectBox_->show();
    bandBox_->hide();
    // The fields are enabled by object type after they are filled, while still loading.
    UpdateVisibility();
    loading_ = false;
}

void PropertyPanel::ShowBand(const ReportBand& band)
{
    loading_ = true;
    band_ = band;
    title_->setText(ReportNames::BandCaption(band.kind));
    bandHeight_->setValue(band.height);
    condition_->setText(band.condition);
    newPage_->setChecked(band.newPage);
    stretch_->setChecked(band.stretch);
    // Only a group header uses a condition and a new page per group. For other bands these fields
    // still show the band's values but cannot be edited.
    const bool group = band.kind == BandKind::GroupHeader;
    condition_->setEnabled(group);
    newPage_->setEnabled(group);
    objectBox_->hide();
    bandBox_->show();
    loading_ = false;
}

void PropertyPanel::ShowNothing()
{
    // Both groups are hidden, but the last object and band copies are kept.
    title_->setText(QStringLiteral("（未选择）"));
    objectBox_->hide();
    bandBox_->hide();
}

// Text objects get the content, format, font, alignment, wrap, frame and fill fields. Bar codes
// get the content, font, symbology and show-text fields. Lines and rectangles get the line width,
// and rectangles also the fill. The colour field is left enabled for every type.
void PropertyPanel::UpdateVisibility()
{
    const bool text = object_.type == ObjectType::Text;
    const bool barcode = object_.type == ObjectType::BarCode;
    const bool shape = object_.type == ObjectType::Line || object_.type == ObjectType::Rectangle;
    text_->setEnabled(text || barcode);
    format_->setEnabled(text);
    for (QWidget* w : {static_cast<QWidget*>(fontName_), static_cast<QWidget*>(fontSize_), static_cast<QWidget*>(bold_),
                       static_cast<QWidget*>(italic_), static_cast<QWidget*>(underline_)})
        w->setEnabled(text || barcode);
    for (QWidget* w : {static_cast<QWidget*>(hAlign_), static_cast<QWidget*>(vAlign_), static_cast<QWidget*>(wordWrap_),
                       static_cast<QWidget*>(frameLeft_), static_cast<QWidget*>(frameTop_), static_cast<QWidget*>(frameRight_),
                       static_cast<QWidget*>(frameBottom_), static_cast<QWidget*>(frameWidth_)})
        w->setEnabled(text);
    fill_->setEnabled(text || object_.type == ObjectType::Rectangle);
    lineWidth_->setEnabled(shape);
    symbology_->setEnabled(barcode);
    showText_->setEnabled(barcode);
}

void PropertyPanel::InsertText(const QString& text)
{
    // Nothing is inserted while a band or nothing is shown, or for an object type whose content
    // field is disabled.
    if (objectBox_->isHidden() || !text_->isEnabled()) return;
    // The insertion changes the text, which runs ReadObject and emits the object.
    text_->insertPlainText(text);
    text_->setFocus();
}

void PropertyPanel::ReadObject()
{
    // Disabled fields are read too. They still hold what ShowObject loaded, so their values pass
    // through unchanged.
    if (loading_) return;
    ReportObject& o = object_;
    o.rect = QRectF(x_->value(), y_->value(), width_->value(), height_->value());
    o.text = text_->toPlainText();
    // Surrounding blanks are trimmed from the format and the font name, so " 0.00 " is stored as
    // "0.00".
    o.format = format_->currentText().trimmed();
    o.font.family = fontName_->currentText().trimmed();
    o.font.size = fontSize_->value();
    o.font.bold = bold_->isChecked();
    o.font.italic = italic_->isChecked();
    o.font.underline = underline_->isChecked();
    o.hAlign = HAlign(hAlign_->currentIndex());
    o.vAlign = VAlign(vAlign_->currentIndex());
    o.wordWrap = wordWrap_->isChecked();
    o.frame = {frameLeft_->isChecked(), frameTop_->isChecked(), frameRight_->isChecked(), frameBottom_->isChecked(), frameWidth_->value()};
    o.color = colour_->currentData().value<QColor>();
    // The "none" fill entry gives an invalid QColor here.
    o.fill = fill_->currentData().value<QColor>();
    o.lineWidth = lineWidth_->value();
    o.symbology = Symbology(symbology_->currentIndex());
    o.showText = showText_->isChecked();
    emit ObjectChanged(o);
}

void PropertyPanel::ReadBand()
{
    // The band signals from ShowBand's setters are ignored here the same way as for objects.
    if (loading_) return;
    band_.height = bandHeight_->value();
    band_.condition = condition_->text().trimmed();
    band_.newPage = newPage_->isChecked();
    band_.stretch = stretch_->isChecked();
    emit BandChanged(band_);
}
