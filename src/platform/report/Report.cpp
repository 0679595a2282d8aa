/*
 * The report component holds a template, the file it came from, a data set and a value handler.
 * Paths are resolved against the program folder when loading and saving. Preparing and previewing
 * both go through StartLayout, which refuses to run until a template is loaded or set.
 */
#include "Report.h"
#include "ReportDesigner.h"
#include "ReportError.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "TemplateFile.h"
#include "platform/os/AppFolder.h"
#include "platform/os/FreedMemory.h"
#include "platform/os/PathHelper.h"
#include "platform/ui/HourGlass.h"

void Report::LoadFromFile(const QString& path)
{
    // Clearing first means that when Load throws, no template and no file name remain from the
    // previous report.
    Clear();
    const QString resolved = PathHelper::Resolve(AppFolder::Path(), path);
    template_ = TemplateFile::Load(resolved);
    fileName_ = resolved;
    loaded_ = true;
}

void Report::SaveToFile(const QString& path)
{
    const QString resolved = PathHelper::Resolve(AppFolder::Path(), path);
    TemplateFile::Save(template_, resolved);
    fileName_ = resolved;
    loaded_ = true;
}

void Report::Clear()
{
    template_ = ReportTemplate();
    fileName_.clear();
    loaded_ = false;
}

void Report::SetTemplate(const ReportTemplate& report)
{
    template_ = report;
    // The bands are sorted as soon as a template is set.
    template_.SortBands();
    loaded_ = true;
}

PreparedReport Report::Prepare() { return StartLayout()->Run(); }

std::unique_ptr<ReportLayout> Report::StartLayout()
{
    if (!loaded_) throw ReportError(QStringLiteral("没有装入报表模板。"));
    return std::make_unique<ReportLayout>(template_, data_, handler_);
}

void Report::ShowPreview(QWidget* parent)
{
    std::unique_ptr<ReportPreview> preview;
    {
        HourGlass wait;
        // The hour glass lasts only while the preview is built. It ends before exec, so the modal
        // window runs with the normal cursor.
        preview = std::make_unique<ReportPreview>(*this, StartLayout(), parent);
    }
    preview->exec();
    // The preview and its layout are destroyed before GiveBack is called.
    preview.reset();
    FreedMemory::GiveBack();
}

bool Report::DesignReport(QWidget* parent)
{
    if (!loaded_) throw ReportError(QStringLiteral("没有装入报表模板。"));
    ReportDesigner designer(*this, parent);
    designer.exec();
    return designer.SavedOnce();
}
