#include "Prompts.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtPrompts : public Prompts {
public:
    Button Message(const QString& caption, const QString& text, Icon icon, int buttons) override
    {
        static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Question,
                                                  QMessageBox::Critical, QMessageBox::Warning};
        QMessageBox box(icons[icon], caption, text, QMessageBox::NoButton, QApplication::activeWindow());
        const std::pair<Button, QMessageBox::StandardButton> map[] = {
            {Yes, QMessageBox::Yes}, {No, QMessageBox::No}, {Ok, QMessageBox::Ok}, {Cancel, QMessageBox::Cancel}};
        for (const auto& [ours, theirs] : map)
            if (buttons & ours) box.addButton(theirs);
        if (buttons & Cancel) box.setEscapeButton(QMessageBox::Cancel);
        else if (buttons & No) box.setEscapeButton(QMessageBox::No);
        const int answer = box.exec();
        for (const auto& [ours, theirs] : map)
            if (answer == theirs) return ours;
        return (buttons & Cancel) ? Cancel : (buttons & No) ? No : Ok;
    }

    bool InputText(const QString& caption, const QString& prompt, QString& value) override
    {
        bool ok = false;
        const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
        if (ok) value = answer;
        return ok;
    }

    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    }

    QStringList OpenFileNames(const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, folder, filter);
    }

    QString SaveFileName(const QString& caption, const QString& fileName, const QString& filter, const QString& defaultSuffix) override
    {
        QFileDialog dialog(QApplication::activeWindow(), caption, fileName, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString ExistingFolder(const QString& caption, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    }
};

QtPrompts& QtDefault()
{
    static QtPrompts prompts;
    return prompts;
}

Prompts* installed = nullptr;

}  // namespace

Prompts& CurrentPrompts() { return installed ? *installed : QtDefault(); }
void SetPrompts(Prompts* prompts) { installed = prompts; }
