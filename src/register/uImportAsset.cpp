#include "uImportAsset.h"
#include "ui_uImportAsset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompts.h"
#include <QCloseEvent>

TImportAsset::TImportAsset(QWidget* parent) : TBaseForm(parent), ui(std::make_unique<Ui::TImportAsset>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("导入资产信息"));
    GuardedConnect(ui->edtFilepath, &ButtonEdit::ButtonClick, this, &TImportAsset::edtFilepathPropertiesButtonClick);
    ui->edtFilepath->setFocus();  // the template box has nothing to do: the file to import comes first
}

TImportAsset::~TImportAsset() = default;

void TImportAsset::ShowImportAsset()
{
    auto form = std::make_unique<TImportAsset>();
    form->exec();
}

void TImportAsset::edtFilepathPropertiesButtonClick()
{
    const QString file = CurrentPrompts().OpenFileName(QStringLiteral("请选择导入模板的Excel文件"), QString(),
                                                       QStringLiteral("Excel(*.xls)"));
    if (!file.isEmpty()) ui->edtFilepath->setText(file);
}

void TImportAsset::closeEvent(QCloseEvent* event)
{
    // The close box is the one way out: end the modal call without any effect.
    event->accept();
    done(QDialog::Rejected);
}
