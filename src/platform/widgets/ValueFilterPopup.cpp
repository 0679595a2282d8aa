/*
 * A popup frame listing an "all" entry first and then one entry per distinct value; it deletes
 * itself when closed. Each entry's meaning lives in its item data: Qt::UserRole is true only on
 * the "all" entry, and Qt::UserRole + 1 holds the raw value. Because of that, the blank entry
 * reports an empty string rather than its caption. A click or an activation emits one of the two
 * signals and closes the popup.
 */
#include "ValueFilterPopup.h"
#include <QListWidget>
#include <QVBoxLayout>

ValueFilterPopup::ValueFilterPopup(const QStringList& values, const QString& current, bool filtered, QWidget* parent)
    : QFrame(parent, Qt::Popup), list_(new QListWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    list_->setUniformItemSizes(true);
    list_->addItem(AllText());
    list_->item(0)->setData(Qt::UserRole, true);
    for (const QString& value : values) {
        auto* item = new QListWidgetItem(value.isEmpty() ? BlankText() : value, list_);
        item->setData(Qt::UserRole + 1, value);
        // A value is preselected only while the column is filtered on it; otherwise "all" is the
        // current row.
        if (filtered && value == current) list_->setCurrentItem(item);
    }
    if (!filtered) list_->setCurrentRow(0);
    connect(list_, &QListWidget::itemClicked, this, &ValueFilterPopup::Choose);
    connect(list_, &QListWidget::itemActivated, this, &ValueFilterPopup::Choose);
    // 20 pixels per entry plus 24, capped at 320: five values give 24 + 120 = 144.
    resize(220, qMin(320, 24 + 20 * int(values.size() + 1)));
}

void ValueFilterPopup::Choose(QListWidgetItem* item)
{
    if (item->data(Qt::UserRole).toBool())
        emit AllChosen();
    else
        emit ValueChosen(item->data(Qt::UserRole + 1).toString());
    close();
}
