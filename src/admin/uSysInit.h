#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TSysInit;
}

// Empties chosen groups of tables: the register with its pictures, each kind of movement, the
// categories, the departments with the employees.
class TSysInit : public QDialog {
    Q_OBJECT
public:
    explicit TSysInit(QWidget* parent = nullptr);
    ~TSysInit() override;

    Ui::TSysInit* Form() const { return ui.get(); }

    // The statements that empty the group of the item (0 to 7), in order.
    static QStringList StatementsOf(int item);
    static void ShowSysInit();

public slots:
    void btnOKClick();
    void btnCloseClick();

private:
    QList<int> TickedItems() const;
    // Moves "Images" into "BakDB" under a record of where it went; returns the new folder.
    QString MovePicturesAside(const QString& stamp);
    std::unique_ptr<Ui::TSysInit> ui;
};
