#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class Tfrmabout;
}

// The product's name, its version and where to reach its makers.
class Tfrmabout : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmabout(QWidget* parent = nullptr);
    ~Tfrmabout() override;

    Ui::Tfrmabout* Form() const { return ui.get(); }

    static QString WebAddress();
    static QString SupportMailbox();
    static void ShowAbout();

public slots:
    void RzButton1Click();

private:
    void CentreOnMainWindow();
    std::unique_ptr<Ui::Tfrmabout> ui;
};
