#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class TAddNode;
}

// Asks for the name of a new category or department, or the new name of an existing one.
class TAddNode : public QDialog {
    Q_OBJECT
public:
    explicit TAddNode(QWidget* parent = nullptr);
    ~TAddNode() override;

    int Mode = 0;  // 0 new, 1 rename
    QString OldName;
    int Kind = 0;  // 0 category, 1 department

    void FormShow();
    Ui::TAddNode* Form() const { return ui.get(); }

    // NewName receives the trimmed name on OK and is empty otherwise.
    static void InputNodeName(int Mode, const QString& OldName, int Kind, QString& NewName);

public slots:
    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TAddNode> ui;
};
