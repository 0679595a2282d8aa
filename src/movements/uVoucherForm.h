#pragma once
#include "core/uBaseForm.h"
#include "platform/report/Report.h"
#include <QList>
#include <QVariant>
#include <functional>

class QKeyEvent;

// What the movement dialogs share: the buttons 打印 (btnPrint), 确定 (btnOK) and 取消 (btnCancel)
// without a default or cancel role, no key of their own (neither Enter nor Esc acts), a fixed
// size, and the printed voucher. A voucher is a template file under the program folder without a
// data set: every value it prints comes from a table of variables, whose names are compared
// without regard to case.
class TVoucherForm : public TBaseForm {
    Q_OBJECT
public:
    ~TVoucherForm() override;

    Report RMReport1;

    // The report's get-value event: the first variable of the table whose name matches sets the
    // value; a name that matches none leaves it alone and answers false.
    bool RMReport1GetValue(const QString& ParName, QVariant& ParValue) const;
    // Reads the template afresh. A file that cannot be read: an information box naming it, false.
    bool LoadVoucher();

public slots:
    virtual void btnOKClick() = 0;
    void btnCancelClick();
    // Loads the voucher and shows its preview; nothing is saved first.
    virtual void btnPrintClick();

protected:
    // VoucherTemplate: the template's stored path below the program folder ("Report\x.rmf").
    TVoucherForm(const QString& VoucherTemplate, QWidget* parent);
    // To be called once setupUi has run: connects the three buttons and fixes the size.
    void SetUpVoucherForm();
    // Adds a voucher variable answered with the text the control shows at print time.
    void AnswerText(const QString& Name, const QWidget* Control);
    void Answer(const QString& Name, std::function<QVariant()> Value);
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct VoucherValue {
        QString name;
        std::function<QVariant()> value;
    };
    QList<VoucherValue> voucherValues_;
    QString voucherTemplate_;
};
