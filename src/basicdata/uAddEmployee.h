#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TAddEmployee;
}

// Adds an employee to a department (mode 0) or changes one (mode 1; the department stays).
class TAddEmployee : public QDialog {
    Q_OBJECT
public:
    explicit TAddEmployee(QWidget* parent = nullptr);
    ~TAddEmployee() override;

    void FormShow();
    Ui::TAddEmployee* Form() const { return ui.get(); }

    static void ShowAddEmployee(int Mode, const QString& EmpID, const QString& DeptID, const QString& DeptName);

public slots:
    void btnOKClick();
    void btnCancelClick();

private:
    std::unique_ptr<Ui::TAddEmployee> ui;
    int Mode = 0;  // 0 add, 1 modify
    QString EmpID;
    QString DeptID;
    QString DeptName;
};
