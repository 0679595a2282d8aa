#pragma once
#include "Evaluator.h"
#include "PreparedReport.h"
#include "ReportLayout.h"
#include "ReportTemplate.h"
#include <QString>
#include <memory>

class Query;
class QWidget;

// The report component: a template, the data set it runs over and the handler that answers its
// variables. Forms load a template at the moment they print, link their query and show the
// preview:
//
//     Report report;
//     report.SetDataSet(&qryAsset);
//     report.SetOnGetValue([](const QString& name, QVariant& value) { ...; return true; });
//     report.LoadFromFile(AppFolder::Path() + "report\\Asset.rmf");  // throws ReportError
//     report.ShowPreview();
class Report {
public:
    Report() = default;

    // Loads a template. Stored paths are accepted: "\" separators, any letter case of existing
    // folders and files, a relative path taken from the program folder. A missing, unreadable or
    // invalid file throws ReportError naming it, and leaves no template loaded (Prepare and
    // ShowPreview then refuse), so an old template never prints for a new command.
    void LoadFromFile(const QString& path);
    // Writes the template; the report then belongs to that file. Throws ReportError.
    void SaveToFile(const QString& path);
    void Clear();
    bool IsLoaded() const { return loaded_; }
    QString FileName() const { return fileName_; }

    const ReportTemplate& Template() const { return template_; }
    void SetTemplate(const ReportTemplate& report);
    void SetPageSetup(const PageSetup& page) { template_.page = page; }

    // The data set of the master data band (not owned; may be null or closed: then only the title,
    // page and summary bands print). With a get-value handler set, preparing moves the cursor
    // along the printed rows (so that the handler can read the current record) without telling
    // the data set's views, and puts it back where it was.
    void SetDataSet(Query* data) { data_ = data; }
    Query* DataSet() const { return data_; }
    // Asked for each variable the template prints, with the name as the template spells it.
    void SetOnGetValue(GetValueHandler handler) { handler_ = std::move(handler); }
    // Whether the texts of the prepared report may be edited in the preview (off by default). A
    // setting of the component: loading another template keeps it. The template is never changed.
    void SetModifyPrepared(bool on) { modifyPrepared_ = on; }
    bool ModifyPrepared() const { return modifyPrepared_; }

    // Lays the report out. Throws ReportError when no template is loaded.
    PreparedReport Prepare();
    // A layout of the report to go on with step by step (it refers to this report's template and
    // data set). Throws ReportError when no template is loaded.
    std::unique_ptr<ReportLayout> StartLayout();
    // Shows the report in the modal preview window as soon as its first page is laid out; the
    // rest is prepared while the preview is open.
    void ShowPreview(QWidget* parent = nullptr);
    // Opens the modal designer on the template; true when the designer saved it. Throws
    // ReportError when no template is loaded.
    bool DesignReport(QWidget* parent = nullptr);

private:
    ReportTemplate template_;
    QString fileName_;
    bool loaded_ = false;
    Query* data_ = nullptr;
    GetValueHandler handler_;
    bool modifyPrepared_ = false;
};
