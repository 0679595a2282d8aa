#pragma once
#include "core/uBaseForm.h"
#include "platform/db/Query.h"
#include <QStringList>
#include <memory>

namespace Ui {
class TBatchModifyAsset;
}

// Sets one column of every asset selected in the main list to one value.
class TBatchModifyAsset : public TBaseForm {
    Q_OBJECT
public:
    explicit TBatchModifyAsset(QWidget* parent = nullptr);
    ~TBatchModifyAsset() override;

    static void ShowBatchModify();

    void FormShow();
    Ui::TBatchModifyAsset* Form() const { return ui.get(); }
    QStringList SelectedIDs;
    QString ChosenField;
    QString LookUpID;
    QString LookUpCaption;
    Query QryComobox;

public slots:
    void edtFiledNamePropertiesEditValueChanged();
    static void edtOnlyCharKeyPress(QObject* Sender, QChar& Key);  // digits and Backspace only
    void edtLookUpPropertiesButtonClick();
    void btnOKClick();

private:
    enum class Editor { None, Date, Char, Float, LookUp, Combox, OnlyChar };
    void LoadFieldList();
    void ResetEditors();
    void ShowEditor(Editor editor);
    Editor ShownEditor() const;
    bool ValidateBatch();
    // The value as it goes into the statement and as the question shows it.
    QString StatementValue(Editor editor) const;
    QString ShownValue(Editor editor) const;

    std::unique_ptr<Ui::TBatchModifyAsset> ui;
};
