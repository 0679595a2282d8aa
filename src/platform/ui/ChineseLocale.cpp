#include "ChineseLocale.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace ChineseLocale {

namespace {

// Texts of Qt's file dialogs that Qt's own Chinese translation lacks: Qt 6 moved the file type
// names to a class of their own and the translation still has them under the old one.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const override
    {
        static const char* const texts[][3] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "File Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "Unknown", "未知"},
        };
        if (!context || !sourceText) return {};
        for (const auto& text : texts)
            if (std::strcmp(context, text[0]) == 0 && std::strcmp(sourceText, text[1]) == 0) return QString::fromUtf8(text[2]);
        return {};
    }
};

}  // namespace

void Install(QApplication& app)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&app);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    app.installTranslator(new MissingQtTexts(&app));
}

}  // namespace ChineseLocale
