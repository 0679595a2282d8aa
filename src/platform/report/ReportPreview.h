#pragma once
#include "PreparedReport.h"
#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;
class QToolButton;
class QHBoxLayout;
class HourGlass;
class PageView;
class QTimer;
class Report;
class ReportLayout;

// The modal preview of a prepared report: pages with zoom and navigation, printing, page set-up
// (the report is laid out again), finding text, saving as PDF, CSV or Excel (the workbook is then
// opened), saving the prepared report to a file and opening such a file in place of the pages
// shown. When the report allows it (Report::ModifyPrepared), a double click on a text opens an
// editor of it; prints and exports of the preview carry the edit, the template stays as it was.
//
// Given a layout in place of pages, the preview lays out the first page, and once shown goes on
// preparing in slices between events, while the pages prepared so far can be paged, zoomed,
// searched and edited. Printing, exporting and saving first finish the preparation; closing stops
// it and lets its pages go. The page shown changes only when the user asks.
//
// A search (查找) goes through the pages in slices between events as well, under the hour-glass,
// waiting for pages still being prepared; 取消 (the 查找 button while searching) or Esc stops it.
// A text is reported missing only once every page of the report was searched.
class ReportPreview : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool preparing READ Preparing NOTIFY preparationFinished)
public:
    enum class ZoomMode { FitWidth, FitPage, Fixed };

    ReportPreview(Report& report, PreparedReport prepared, QWidget* parent = nullptr);
    ReportPreview(Report& report, std::unique_ptr<ReportLayout> layout, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // The pages prepared so far.
    const PreparedReport& Prepared() const;
    bool Preparing() const { return layout_ != nullptr; }
    // Lays out the rest of the report now (under the hour-glass).
    void FinishPreparation();
    // How long one slice of the preparation may take before events are handled again; 0 lays out
    // one data row a slice.
    static void SetSliceMilliseconds(int milliseconds);
    int PageIndex() const { return page_; }  // 0-based
    void GoToPage(int index);
    void SetZoom(ZoomMode mode, double zoom = 1.0);
    double Zoom() const;
    ZoomMode Mode() const { return mode_; }
    bool IsEditable() const;
    // Edits the text of an item of the page shown in the editor; true when the text changed.
    bool EditText(int item);

    // The commands of the toolbar; file names and search texts come from the current Prompts.
    void btnFirstClick() { GoToPage(0); }
    void btnPriorClick() { GoToPage(page_ - 1); }
    void btnNextClick() { GoToPage(page_ + 1); }
    void btnLastClick() { GoToPage(Prepared().PageCount() - 1); }
    void btnZoomInClick();
    void btnZoomOutClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnPageSetupClick();
    void btnFindClick();
    void btnFindNextClick();
    void btnPdfClick();
    void btnCsvClick();
    void btnExcelClick();
    // Starts a search from the last hit, or from the page shown; when the text is found its page
    // shows with the text highlighted.
    void FindText(const QString& text);
    bool Searching() const { return search_.has_value(); }
    ItemPosition Found() const { return found_; }

signals:
    void preparationFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // A search in progress: it goes on from `next` to the report's end, then from the first page
    // up to before `end`, where it started.
    struct Search {
        QString text;
        ItemPosition next;
        ItemPosition end;
        bool wrapped = false;
    };

    QToolButton* AddButton(QHBoxLayout* bar, const char* name, const QString& text, const QString& icon,
                           const QKeySequence& key, void (ReportPreview::*handler)());
    void AddMenuItem(QMenu* menu, const char* name, const QString& text, const QString& icon, void (ReportPreview::*handler)());
    void BuildUi();
    void ShowPage();
    void ShowPageCount();
    void ApplyZoom();
    void UpdateZoomCombo();
    void ZoomComboChanged(int index);
    QString BaseName() const;
    QString ChooseFile(const QString& caption, const QString& filter, const QString& suffix);
    QPrinter& Printer();
    PreparedReport& Pages();
    void StartPreparing(std::unique_ptr<ReportLayout> layout);
    void PrepareSlice();
    void EndPreparation();
    void StopPreparing();
    void UpdatePageLabel();
    void Tick();
    void UpdateTimer();
    void SearchSlice();
    bool SearchPage();
    void EndSearch(ItemPosition hit);
    void StopSearch();
    void LeaveSearch();

    Report& report_;
    PreparedReport prepared_;
    std::unique_ptr<ReportLayout> layout_;  // while the report is being prepared
    QTimer* slices_ = nullptr;              // the slices of the preparation and of a search
    bool cutShort_ = false;                 // the preparation failed: the pages end early
    PreparedPage shownPage_;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::FitWidth;
    double fixedZoom_ = 1.0;
    QString findText_;
    ItemPosition found_;
    std::optional<Search> search_;
    std::unique_ptr<HourGlass> searchWait_;
    std::unique_ptr<QPrinter> printer_;
    QString opened_;       // the prepared-report file shown instead of the report's pages
    bool edited_ = false;  // a text was edited since the report was laid out

    QScrollArea* scroll_ = nullptr;
    PageView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomCombo_ = nullptr;
    QToolButton* pageSetupButton_ = nullptr;
    QToolButton* findButton_ = nullptr;
};
