/*
 * Modal dialog that edits a copy of a PageSetup. The constructor fills the widgets from the given
 * setup. The paper combo box drives the size spin boxes through PaperChanged. Result reads every
 * widget back into a copy of page_. Edit runs the dialog and writes to the caller's setup only
 * when the user confirms.
 */
#include "PageSetupEditor.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// page_ is the copy Result starts from; the caller's setup is not touched while the dialog is
// open.
PageSetupEditor::PageSetupEditor(const PageSetup& page, QWidget* parent) : QDialog(parent), page_(page)
{
    setWindowTitle(QStringLiteral("页面设置"));
    auto* layout = new QVBoxLayout(this);

    auto* paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperForm = new QFormLayout(paperBox);
    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("cbPaper"));
    paper_->addItems(PageSetup::PaperNames());
    // If the name is not in the list, the combo box keeps its first entry.
    paper_->setCurrentText(page.paper);
    paperForm->addRow(QStringLiteral("纸张"), paper_);
    // Spin limits each value to 0 to max mm with one decimal.
    width_ = Spin("spinPaperWidth", page.width, 2000);
    height_ = Spin("spinPaperHeight", page.height, 2000);
    paperForm->addRow(QStringLiteral("宽度(mm)"), width_);
    paperForm->addRow(QStringLiteral("高度(mm)"), height_);
    // Both buttons are children of the dialog, so Qt makes them exclusive; exactly one is checked
    // to match page.landscape.
    portrait_ = new QRadioButton(QStringLiteral("纵向"), this);
    landscape_ = new QRadioButton(QStringLiteral("横向"), this);
    (page.landscape ? landscape_ : portrait_)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    paperForm->addRow(QStringLiteral("方向"), orientation);
    layout->addWidget(paperBox);

    auto* marginBox = new QGroupBox(QStringLiteral("页边距(mm)"), this);
    auto* marginForm = new QFormLayout(marginBox);
    left_ = Spin("spinLeft", page.margins.left(), 200);
    top_ = Spin("spinTop", page.margins.top(), 200);
    right_ = Spin("spinRight", page.margins.right(), 200);
    bottom_ = Spin("spinBottom", page.margins.bottom(), 200);
    marginForm->addRow(QStringLiteral("左"), left_);
    marginForm->addRow(QStringLiteral("上"), top_);
    marginForm->addRow(QStringLiteral("右"), right_);
    marginForm->addRow(QStringLiteral("下"), bottom_);
    layout->addWidget(marginBox);

    labels_ = new QGroupBox(QStringLiteral("标签纸（先横向后纵向排列）"), this);
    labels_->setObjectName(QStringLiteral("grpLabels"));
    labels_->setCheckable(true);
    // The group's check box stands for LabelSheet::Enabled (columns > 0). Unchecking it disables
    // the label fields but keeps their values.
    labels_->setChecked(page.labels.Enabled());
    auto* labelForm = new QFormLayout(labels_);
    columns_ = new QSpinBox(this);
    columns_->setRange(1, 50);
    // The spin box cannot show 0, so a setup that is not a label sheet shows 1 column. Whether
    // labels are on is carried by the group's check box.
    columns_->setValue(std::max(1, page.labels.columns));
    rows_ = new QSpinBox(this);
    // Row count 0 shows the special text and means as many rows as fit on the page.
    rows_->setRange(0, 100);
    rows_->setSpecialValueText(QStringLiteral("自动"));
    rows_->setValue(page.labels.rows);
    labelForm->addRow(QStringLiteral("每行个数"), columns_);
    labelForm->addRow(QStringLiteral("每页行数"), rows_);
    labelWidth_ = Spin("spinLabelWidth", page.labels.width, 1000);
    labelHeight_ = Spin("spinLabelHeight", page.labels.height, 1000);
    hGap_ = Spin("spinHGap", page.labels.hGap, 100);
    vGap_ = Spin("spinVGap", page.labels.vGap, 100);
    labelForm->addRow(QStringLiteral("标签宽(mm)"), labelWidth_);
    labelForm->addRow(QStringLiteral("标签高(mm)"), labelHeight_);
    labelForm->addRow(QStringLiteral("列间距(mm)"), hGap_);
    labelForm->addRow(QStringLiteral("行间距(mm)"), vGap_);
    layout->addWidget(labels_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The connection is made after setCurrentText has run, so PaperChanged is called once here to
    // apply the initial paper's size and enabled state.
    connect(paper_, &QComboBox::currentTextChanged, this, &PageSetupEditor::PaperChanged);
    PaperChanged();
}

QDoubleSpinBox* PageSetupEditor::Spin(const char* name, double value, double max)
{
    auto* spin = new QDoubleSpinBox(this);
    spin->setObjectName(QLatin1String(name));
    // Values with more decimals are rounded to 0.1 mm.
    spin->setRange(0, max);
    spin->setDecimals(1);
    spin->setValue(value);
    return spin;
}

void PageSetupEditor::PaperChanged()
{
    PageSetup probe;
    // A fresh PageSetup is used as a probe, so that SetPaper's standard size does not disturb
    // page_. Custom covers both an unknown name and "Custom" itself.
    const bool custom = !probe.SetPaper(paper_->currentText()) || probe.paper == u"Custom";
    // For a standard paper the spin boxes show its portrait size and are locked. For Custom they
    // keep whatever they held and become editable.
    if (!custom) {
        width_->setValue(probe.width);
        height_->setValue(probe.height);
    }
    width_->setEnabled(custom);
    height_->setEnabled(custom);
}

PageSetup PageSetupEditor::Result() const
{
    PageSetup page = page_;
    // SetPaper sets the name; the spin boxes then overwrite the size. For a standard paper they
    // already hold its size from PaperChanged. If the name is unknown, SetPaper fails and the name
    // from page_ stays.
    page.SetPaper(paper_->currentText());
    page.width = width_->value();
    page.height = height_->value();
    page.landscape = landscape_->isChecked();
    page.margins = QMarginsF(left_->value(), top_->value(), right_->value(), bottom_->value());
    // An unchecked group stores 0 columns, which Enabled reads as no label sheet. The other label
    // fields are stored either way.
    page.labels.columns = labels_->isChecked() ? columns_->value() : 0;
    page.labels.rows = rows_->value();
    page.labels.width = labelWidth_->value();
    page.labels.height = labelHeight_->value();
    page.labels.hGap = hGap_->value();
    page.labels.vGap = vGap_->value();
    return page;
}

bool PageSetupEditor::Edit(PageSetup& page, QWidget* parent)
{
    PageSetupEditor editor(page, parent);
    // On cancel the caller's setup stays as it was.
    if (editor.exec() != QDialog::Accepted) return false;
    page = editor.Result();
    return true;
}
