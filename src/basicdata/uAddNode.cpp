/*
 * Dialog that asks for one name. FormShow sets the title from Kind and fills the edit with OldName
 * in rename mode. OK, or Enter in the edit, accepts only a name that is non-blank after
 * TrimControls. The static InputNodeName runs the dialog modally and hands back the trimmed text.
 */
#include "uAddNode.h"
#include "ui_uAddNode.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/text/PlainText.h"
#include <QKeyEvent>

TAddNode::TAddNode(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TAddNode>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The filter below turns Return and Enter in this edit into a click on OK, so they pass the
    // same emptiness check as the button.
    ui->edtName->installEventFilter(this);  // edtNameKeyPress
    GuardedConnect(ui->btnOK, &QPushButton::clicked, this, &TAddNode::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TAddNode::reject);
}

TAddNode::~TAddNode() = default;

void TAddNode::FormShow()
{
    setWindowTitle(Kind == 0 ? QStringLiteral("分类") : QStringLiteral("部门"));
    ui->edtName->setText(Mode == 1 ? OldName : QString());
    ui->edtName->setFocus();
}

void TAddNode::btnOKClick()
{
    // A name made only of spaces or control characters counts as empty, and the dialog stays open
    // for correction.
    if (PlainText::TrimControls(ui->edtName->text()).isEmpty()) {
        ShowMsg(Kind == 0 ? QStringLiteral("资产分类不能为空！") : QStringLiteral("部门不能为空！"), 0);
        return;
    }
    accept();
}

bool TAddNode::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the name edit is the same as "确定".
    if (watched == ui->edtName && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ui->btnOK->click();
            // Returning true stops the key here, so the click happens only once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAddNode::InputNodeName(int Mode, const QString& OldName, int Kind, QString& NewName)
{
    // Cleared first so that Cancel, the close button or Escape all leave NewName empty, which
    // callers test for.
    NewName.clear();
    auto dialog = std::make_unique<TAddNode>();
    dialog->Mode = Mode;
    dialog->OldName = OldName;
    dialog->Kind = Kind;
    dialog->FormShow();
    // Trimmed again here because the check in btnOKClick does not change the edit's text.
    if (dialog->exec() == QDialog::Accepted) NewName = PlainText::TrimControls(dialog->ui->edtName->text());
}
