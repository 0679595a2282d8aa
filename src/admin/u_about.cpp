/*
 * Shows the about box: a themed database icon, or the style's computer icon when the theme has
 * none, the maker, a web link, a mail link and a support number. ShowAbout centres the box over a
 * visible main window when there is one. A clicked link is passed to the system opener through a
 * handler.
 */
#include "u_about.h"
#include "ui_u_about.h"
#include "platform/os/Programs.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include <QApplication>
#include <QMainWindow>
#include <QStyle>

namespace {
QString Link(const QString& target, const QString& text)
{
    // Both target and text are HTML-escaped before going into the anchor, so characters such as &
    // or < show as written instead of breaking the markup.
    return QStringLiteral("<a href=\"%1\" style=\"color: blue;\">%2</a>").arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}
}  // namespace

Tfrmabout::Tfrmabout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tfrmabout>())
{
    ui->setupUi(this);
    setFont(Fonts::FormFont());
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    const QIcon picture = QIcon::fromTheme(QStringLiteral("office-database"), style()->standardIcon(QStyle::SP_ComputerIcon));
    ui->Image1->setPixmap(picture.pixmap(96, 96));
    ui->lblMaker->setText(QStringLiteral("开发：固定资产管理系统开发组"));
    ui->lblWeb->setText(Link(QStringLiteral("https://") + WebAddress(), WebAddress()));
    ui->lblMail->setText(Link(QStringLiteral("mailto:") + SupportMailbox(), SupportMailbox()));
    ui->lblQQ->setText(QStringLiteral("技术支持QQ：") + QStringLiteral("10000"));
    // A click hands the full target, with its https: or mailto: prefix, to
    // Programs::OpenWebAddress.
    for (QLabel* link : {ui->lblWeb, ui->lblMail})
        GuardedConnect(link, &QLabel::linkActivated, this, [](const QString& target) { Programs::OpenWebAddress(target); });
    GuardedConnect(ui->RzButton1, &QPushButton::clicked, this, &Tfrmabout::RzButton1Click);
}

Tfrmabout::~Tfrmabout() = default;

// Placeholders of the maker's contacts; the support mailbox for questions is set in "Mail.Ini".
QString Tfrmabout::WebAddress() { return QStringLiteral("www.example.com"); }
QString Tfrmabout::SupportMailbox() { return QStringLiteral("support@example.com"); }

void Tfrmabout::RzButton1Click() { accept(); }

void Tfrmabout::CentreOnMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(window) && window->isVisible()) {
            // Puts the dialog's centre on the frame centre of the first visible main window; with
            // none, the dialog keeps its default position.
            move(window->frameGeometry().center() - rect().center());
            return;
        }
    }
}

void Tfrmabout::ShowAbout()
{
    auto dialog = std::make_unique<Tfrmabout>();
    dialog->CentreOnMainWindow();
    dialog->exec();
}
