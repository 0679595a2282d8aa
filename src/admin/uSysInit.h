#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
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
    // Called with "copied", "recorded", "moved", "deleted" and "done" as the initialisation of the
    // register passes those steps; tests end the process there as a kill would. Does nothing
    // otherwise.
    static std::function<void(const QString&)>& StepHook();

public slots:
    void btnOKClick();
    void btnCloseClick();

private:
    QList<int> TickedItems() const;
    // Moves "Images" into "BakDB" under a record of where it went; returns the new folder.
    QString MovePicturesAside(const QString& stamp);
    // Empties the ticked groups while no other program writes; false after telling why not.
    // `copy` receives the safety copy, `imagesAside` where the pictures went (none when they stayed).
    bool Initialise(const QList<int>& ticked, QString& copy, QString& imagesAside);
    std::unique_ptr<Ui::TSysInit> ui;
};
