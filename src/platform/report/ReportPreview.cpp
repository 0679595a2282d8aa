/*
 * Shows prepared report pages in a modal dialog and serves printing, export, opening and saving of
 * prepared files, text edits, zoom and search. The pages come either finished or from a
 * ReportLayout, which a zero-interval timer steps in short slices. While a layout is running,
 * Prepared() reads its pages, and EndPreparation or StopPreparing later move them into prepared_.
 * The same timer drives a search, which spreads over slices and prepares more pages when it
 * catches up with the layout. The page shown is copied into shownPage_, which the page view points
 * at. Actions that need every page call FinishPreparation first.
 */
#include "ReportPreview.h"
#include "ExportedFile.h"
#include "PageView.h"
#include "PreparedFile.h"
#include "PreparedTextEditor.h"
#include "Report.h"
#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportTable.h"
#include "platform/os/FreedMemory.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <limits>

namespace {

// These are the fixed zoom factors of the combo box, after its two fit entries, and the stops for
// zooming in and out.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// Short enough that paging and typing answer at once while a large report is prepared.
int sliceMilliseconds = 40;

// Falls back to the style's standard icon where the desktop theme has no icon by that name.
QIcon Icon(const QString& theme, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(theme, QApplication::style()->standardIcon(fallback));
}

// A search that ended before it went through the whole report.
QString NotFoundSoFar(const QString& text) { return QStringLiteral("查找已停止，已查过的页中没有找到“%1”。").arg(text); }

QString PreparedFilter() { return QStringLiteral("报表预览文件 (*.%1)").arg(QLatin1String(PreparedFile::kSuffix)); }

// The user's documents folder, or the home folder where the desktop has none.
QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Also used when the standard location is reported but does not exist on disk.
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

// Interval 0 makes the timer fire whenever the event loop is idle, so each slice runs between user
// events.
ReportPreview::ReportPreview(Report& report, PreparedReport prepared, QWidget* parent)
    : QDialog(parent), report_(report), prepared_(std::move(prepared))
{
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    slices_ = new QTimer(this);
    slices_->setInterval(0);
    GuardedConnect(slices_, &QTimer::timeout, this, &ReportPreview::Tick);
    BuildUi();
    resize(980, 720);
    ShowPage();
}

// Starts from an empty report and lays out the first page before the dialog is shown.
ReportPreview::ReportPreview(Report& report, std::unique_ptr<ReportLayout> layout, QWidget* parent)
    : ReportPreview(report, PreparedReport(), parent)
{
    StartPreparing(std::move(layout));
}

ReportPreview::~ReportPreview() = default;

// This sets a file-wide value, so it applies to every preview, also to one already open.
void ReportPreview::SetSliceMilliseconds(int milliseconds) { sliceMilliseconds = milliseconds; }

// While a layout runs, its pages are the current ones. Otherwise prepared_ holds them.
const PreparedReport& ReportPreview::Prepared() const { return layout_ ? layout_->Prepared() : prepared_; }

PreparedReport& ReportPreview::Pages() { return layout_ ? layout_->Prepared() : prepared_; }

// The first page is laid out at once; the rest follows in slices once events are handled.
void ReportPreview::StartPreparing(std::unique_ptr<ReportLayout> layout)
{
    StopPreparing();
    // The view leaves the former page before prepared_ is cleared under it.
    view_->SetPage(nullptr);
    prepared_ = {};
    cutShort_ = false;
    layout_ = std::move(layout);
    // Pages = 1 returns once the first page is done. A report that fits that step ends here
    // without the timer.
    if (layout_->Step(1, [] { return false; }))
        EndPreparation();
    else
        UpdateTimer();
    ShowPage();
}

// The slices run while the report is prepared or searched.
void ReportPreview::UpdateTimer()
{
    // The timer is started once and stopped once neither a layout nor a search needs it.
    if (!layout_ && !search_)
        slices_->stop();
    else if (!slices_->isActive())
        slices_->start();
}

void ReportPreview::Tick()
{
    // A running search takes the slices. It prepares pages itself when it needs more.
    if (search_)
        SearchSlice();
    else
        PrepareSlice();
}

void ReportPreview::PrepareSlice()
{
    if (!layout_) return;
    QElapsedTimer slice;
    slice.start();
    const int pagesBefore = layout_->Prepared().PageCount();
    // A failing step stops the preparation with the pages laid out so far.
    auto stopOnFailure = qScopeGuard([this] { StopPreparing(); });
    // The step stops between rows once the slice's time is up.
    const bool finished =
        layout_->Step(std::numeric_limits<int>::max(), [&slice] { return slice.elapsed() >= sliceMilliseconds; });
    stopOnFailure.dismiss();
    // The page label changes only when the slice added a page, not on every tick.
    if (finished)
        EndPreparation();
    else if (layout_->Prepared().PageCount() != pagesBefore)
        UpdatePageLabel();
}

// The pages are whole: the page count is known, so the page shown is drawn again with it.
void ReportPreview::EndPreparation()
{
    // The pages are taken before the layout is freed, since they live in the layout until then.
    prepared_ = layout_->TakePrepared();
    layout_.reset();
    UpdateTimer();
    ShowPageCount();
    emit preparationFinished();
}

// Reads the page shown again now that the page count is known; of the page only the texts that
// print the count are drawn again. The page view shows a page of this layout, if any: a new
// layout lets the former pages go first (StartPreparing).
void ReportPreview::ShowPageCount()
{
    // When the view shows something else, a full ShowPage is needed. Otherwise only the items
    // flagged with totalPages are redrawn.
    if (view_->Page() != &shownPage_) return ShowPage();
    shownPage_ = Prepared().Page(page_);
    for (const PreparedItem& item : shownPage_.items)
        if (item.totalPages) view_->UpdateItem(item);
    UpdatePageLabel();
}

void ReportPreview::FinishPreparation()
{
    if (!layout_) return;
    HourGlass wait;
    auto stopOnFailure = qScopeGuard([this] { StopPreparing(); });
    // Runs the rest of the layout at once, with the wait cursor shown. A failure still keeps the
    // pages laid out so far.
    while (!layout_->Step(std::numeric_limits<int>::max(), [] { return false; })) {}
    stopOnFailure.dismiss();
    EndPreparation();
}

// Keeps the pages prepared so far; a search waiting for more ends without a word (the failure
// that stopped the preparation is told).
void ReportPreview::StopPreparing()
{
    // The search is left first: it may be waiting for pages that will no longer come.
    LeaveSearch();
    if (!layout_) return;
    prepared_ = layout_->TakePrepared();
    layout_.reset();
    // Marks the pages as incomplete, so a later search reports only the pages it checked.
    cutShort_ = true;
    UpdateTimer();
    UpdatePageLabel();
}

// Closing the preview stops the preparation and a search; the pages prepared so far are let go.
void ReportPreview::done(int result)
{
    LeaveSearch();
    slices_->stop();
    // Only a running layout needs this: the view is detached before its page copy is dropped.
    if (layout_) {
        layout_.reset();
        view_->SetPage(nullptr);
        shownPage_ = {};
        FreedMemory::GiveBack();
    }
    QDialog::done(result);
}

QToolButton* ReportPreview::AddButton(QHBoxLayout* bar, const char* name, const QString& text, const QString& icon,
                                      const QKeySequence& key, void (ReportPreview::*handler)())
{
    // Maps theme icon names to standard pixmaps. Other names fall back to a plain file icon.
    static const std::pair<const char*, QStyle::StandardPixmap> fallbacks[] = {
        {"go-first", QStyle::SP_MediaSkipBackward}, {"go-previous", QStyle::SP_ArrowLeft},
        {"go-next", QStyle::SP_ArrowRight},         {"go-last", QStyle::SP_MediaSkipForward},
        {"document-print", QStyle::SP_DialogSaveButton}, {"window-close", QStyle::SP_DialogCloseButton},
        {"document-open", QStyle::SP_DialogOpenButton}, {"document-save", QStyle::SP_DialogSaveButton}};
    QStyle::StandardPixmap fallback = QStyle::SP_FileIcon;
    for (const auto& [theme, pixmap] : fallbacks)
        if (icon == QLatin1String(theme)) fallback = pixmap;
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(key.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    button->setIcon(Icon(icon, fallback));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // A button with no handler, such as the export button, does nothing when clicked and relies on
    // its menu.
    if (handler) GuardedConnect(button, &QToolButton::clicked, this, handler);
    // Shortcuts are made only for buttons given a key, so a null handler is never connected here.
    if (!key.isEmpty()) GuardedConnect(new QShortcut(key, this), &QShortcut::activated, this, handler);
    bar->addWidget(button);
    return button;
}

void ReportPreview::AddMenuItem(QMenu* menu, const char* name, const QString& text, const QString& icon,
                                void (ReportPreview::*handler)())
{
    QAction* action = menu->addAction(Icon(icon, QStyle::SP_FileIcon), text);
    action->setObjectName(QLatin1String(name));
    GuardedConnect(action, &QAction::triggered, this, handler);
}

void ReportPreview::BuildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);

    AddButton(bar, "btnOpen", QStringLiteral("打开"), QStringLiteral("document-open"), QKeySequence::Open, &ReportPreview::btnOpenClick);
    AddButton(bar, "btnSave", QStringLiteral("保存"), QStringLiteral("document-save"), QKeySequence::Save, &ReportPreview::btnSaveClick);
    AddButton(bar, "btnPrint", QStringLiteral("打印"), QStringLiteral("document-print"), QKeySequence::Print, &ReportPreview::btnPrintClick);
    pageSetupButton_ = AddButton(bar, "btnPageSetup", QStringLiteral("页面设置"), QStringLiteral("document-page-setup"), {}, &ReportPreview::btnPageSetupClick);
    findButton_ = AddButton(bar, "btnFind", QStringLiteral("查找"), QStringLiteral("edit-find"), QKeySequence::Find,
                            &ReportPreview::btnFindClick);
    // Find Next has a shortcut but no button.
    new QShortcut(QKeySequence::FindNext, this, [this] { Guarded([this] { btnFindNextClick(); }); });
    // The exports share one button, so that the row fits a screen 1024 pixels wide.
    QToolButton* exports = AddButton(bar, "btnExport", QStringLiteral("导出"), QStringLiteral("document-export"), {}, nullptr);
    exports->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exports);
    AddMenuItem(menu, "btnPdf", QStringLiteral("保存PDF"), QStringLiteral("application-pdf"), &ReportPreview::btnPdfClick);
    AddMenuItem(menu, "btnCsv", QStringLiteral("导出CSV"), QStringLiteral("text-csv"), &ReportPreview::btnCsvClick);
    AddMenuItem(menu, "btnExcel", QStringLiteral("导出Excel"), QStringLiteral("x-office-spreadsheet"),
                &ReportPreview::btnExcelClick);
    exports->setMenu(menu);
    bar->addSpacing(12);
    AddButton(bar, "btnZoomOut", QStringLiteral("缩小"), QStringLiteral("zoom-out"), QKeySequence::ZoomOut, &ReportPreview::btnZoomOutClick);
    zoomCombo_ = new QComboBox(this);
    zoomCombo_->setObjectName(QStringLiteral("cbZoom"));
    // Index 0 is fit-to-width and index 1 fit-to-page; ZoomComboChanged relies on this order. The
    // fixed steps follow and carry their factor as item data.
    zoomCombo_->addItem(QStringLiteral("页宽"));
    zoomCombo_->addItem(QStringLiteral("整页"));
    for (double z : kZoomSteps) zoomCombo_->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    zoomCombo_->setFocusPolicy(Qt::NoFocus);
    connect(zoomCombo_, &QComboBox::activated, this, [this](int index) { Guarded([&] { ZoomComboChanged(index); }); });
    bar->addWidget(zoomCombo_);
    AddButton(bar, "btnZoomIn", QStringLiteral("放大"), QStringLiteral("zoom-in"), QKeySequence::ZoomIn, &ReportPreview::btnZoomInClick);
    bar->addSpacing(12);
    AddButton(bar, "btnFirst", QStringLiteral("首页"), QStringLiteral("go-first"), Qt::CTRL | Qt::Key_Home, &ReportPreview::btnFirstClick);
    AddButton(bar, "btnPrior", QStringLiteral("上一页"), QStringLiteral("go-previous"), Qt::Key_PageUp, &ReportPreview::btnPriorClick);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    // Room for the longest text it shows, so that neither end of it is cut off. The size is fixed:
    // the text changes with every slice of the preparation, and a label of fixed size is only
    // drawn again, without the tool row being laid out again.
    const QString longest = QStringLiteral("第 88888 页 / 共 88888 页…");
    pageLabel_->setText(longest);
    pageLabel_->setFixedSize(pageLabel_->fontMetrics().horizontalAdvance(longest) + 12, pageLabel_->sizeHint().height());
    pageLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(pageLabel_);
    AddButton(bar, "btnNext", QStringLiteral("下一页"), QStringLiteral("go-next"), Qt::Key_PageDown, &ReportPreview::btnNextClick);
    AddButton(bar, "btnLast", QStringLiteral("末页"), QStringLiteral("go-last"), Qt::CTRL | Qt::Key_End, &ReportPreview::btnLastClick);
    bar->addStretch();
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("关闭"));
    close->setIcon(Icon(QStringLiteral("window-close"), QStyle::SP_DialogCloseButton));
    close->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    close->setAutoRaise(true);
    // Reject ends in done(), which also stops a running preparation.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    bar->addWidget(close);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrollPages"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView;
    view_->setObjectName(QStringLiteral("pageView"));
    // The view reports an item index on the page shown. EditText resolves it against page_.
    GuardedConnect(view_, &PageView::textItemDoubleClicked, this, [this](int item) { EditText(item); });
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
}

void ReportPreview::GoToPage(int index)
{
    // Example: with 5 pages, index 9 goes to page 4, and with no pages every index goes to 0.
    const int clamped = std::clamp(index, 0, std::max(0, Prepared().PageCount() - 1));
    if (clamped == page_) return;
    page_ = clamped;
    ShowPage();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::ShowPage()
{
    const PreparedReport& pages = Prepared();
    // This is clamped again because the page count can change, for example after opening a file.
    page_ = std::clamp(page_, 0, std::max(0, pages.PageCount() - 1));
    // The view points at this member copy, not at the report's own page.
    shownPage_ = pages.IsEmpty() ? PreparedPage() : pages.Page(page_);
    view_->SetPage(pages.IsEmpty() ? nullptr : &shownPage_);
    UpdatePageLabel();
    // The highlight is kept only on the page of the last hit.
    if (found_.Valid() && found_.page == page_) view_->SetHighlight(shownPage_.items[size_t(found_.item)].rect);
    ApplyZoom();
}

void ReportPreview::UpdatePageLabel()
{
    const PreparedReport& pages = Prepared();
    // Shows page 0 of 0 while nothing is laid out yet.
    const QString text = QStringLiteral("第 %1 页 / 共 %2 页").arg(pages.IsEmpty() ? 0 : page_ + 1).arg(pages.PageCount());
    // The trailing ellipsis tells that the page count may still grow.
    pageLabel_->setText(layout_ ? text + QStringLiteral("…") : text);
}

double ReportPreview::Zoom() const { return view_->Zoom(); }

void ReportPreview::SetZoom(ZoomMode mode, double zoom)
{
    mode_ = mode;
    if (mode == ZoomMode::Fixed) fixedZoom_ = zoom;
    ApplyZoom();
    UpdateZoomCombo();
}

void ReportPreview::ApplyZoom()
{
    // Without pages, an A4 size in millimetres sets the zoom.
    const QSizeF page = Prepared().IsEmpty() ? QSizeF(210, 297) : shownPage_.size;
    const double k = view_->DotsPerMm();
    // Room for the page is the viewport minus 12 px on each side and the vertical scroll bar's
    // width.
    const QSize room = scroll_->maximumViewportSize() - QSize(2 * 12 + scroll_->verticalScrollBar()->sizeHint().width(), 2 * 12);
    double zoom = fixedZoom_;
    // Example: 900 px of room at 3.78 dots per mm fits a 210 mm wide page at 900 / 793.8 ≈ 1.13.
    if (mode_ == ZoomMode::FitWidth) zoom = room.width() / (page.width() * k);
    else if (mode_ == ZoomMode::FitPage) zoom = std::min(room.width() / (page.width() * k), room.height() / (page.height() * k));
    view_->SetZoom(zoom);
}

void ReportPreview::UpdateZoomCombo()
{
    if (mode_ == ZoomMode::FitWidth) zoomCombo_->setCurrentIndex(0);
    else if (mode_ == ZoomMode::FitPage) zoomCombo_->setCurrentIndex(1);
    else {
        // Only a zoom equal to one of the steps has its own entry.
        const int index = zoomCombo_->findData(fixedZoom_);
        if (index >= 0) zoomCombo_->setCurrentIndex(index);
        else zoomCombo_->setEditText(QStringLiteral("%1%").arg(int(fixedZoom_ * 100)));
    }
}

void ReportPreview::ZoomComboChanged(int index)
{
    // SetZoom also updates the combo, so the entry chosen stays selected.
    if (index == 0) SetZoom(ZoomMode::FitWidth);
    else if (index == 1) SetZoom(ZoomMode::FitPage);
    else SetZoom(ZoomMode::Fixed, zoomCombo_->itemData(index).toDouble());
}

void ReportPreview::btnZoomInClick()
{
    const double current = Zoom();
    // The 0.001 margin skips the step already shown. Example: at 1.0 zoom in picks 1.25, and at a
    // fitted 1.13 it also picks 1.25. Past 4.0 nothing changes.
    for (double z : kZoomSteps)
        if (z > current + 1e-3) return SetZoom(ZoomMode::Fixed, z);
}

void ReportPreview::btnZoomOutClick()
{
    const double current = Zoom();
    // Searches the steps from the largest down. Example: at a fitted 1.13, zoom out picks 1.0.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < current - 1e-3) return SetZoom(ZoomMode::Fixed, *it);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The fit modes follow the window size.
    if (view_) ApplyZoom();
}

QPrinter& ReportPreview::Printer()
{
    // Made once and kept, so printer choices last across prints. Its first page layout comes from
    // the prepared pages.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageLayout(Prepared().page.ToPageLayout());
        printer_->setDocName(BaseName());
    }
    return *printer_;
}

void ReportPreview::btnPrintClick()
{
    FinishPreparation();
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // Pages are numbered from 1 in the dialog, and at least one page is offered.
    dialog.setMinMax(1, std::max(1, prepared_.PageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    HourGlass wait;
    // Passes 0 for both bounds when no page range was chosen.
    ReportExport::Print(prepared_, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

// The report is laid out again from its template, which drops the edits made in the preview.
void ReportPreview::btnPageSetupClick()
{
    if (!opened_.isEmpty()) return;  // an opened file has no template behind it
    if (edited_ && CurrentPrompts().Message(QStringLiteral("页面设置"), QStringLiteral("重新排版将放弃预览中对文本的修改，是否继续？"),
                                            Prompts::Question, Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    QPrinter& printer = Printer();
    // The dialog starts from the template's page set-up, not from the printer's last layout.
    printer.setPageLayout(report_.Template().page.ToPageLayout());
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (dialog.exec() != QDialog::Accepted) return;
    PageSetup page = report_.Template().page;
    page.FromPageLayout(printer.pageLayout());
    report_.SetPageSetup(page);
    // Hit positions belong to the former pages, so the last hit is dropped.
    found_ = {};
    edited_ = false;
    HourGlass wait;
    // The preview stays on the page number it showed, clamped to the new pages.
    StartPreparing(report_.StartLayout());
}

bool ReportPreview::IsEditable() const { return report_.ModifyPrepared(); }

bool ReportPreview::EditText(int item)
{
    const ItemPosition at{page_, item};
    const std::optional<PreparedItem> found = Prepared().TextItem(at);
    // Only text items can be edited, and only when the report allows changes to prepared pages.
    if (!IsEditable() || !found) return false;
    QString text = found->text;
    // The new text goes into the report's pages. shownPage_ is then copied again, because the view
    // draws that copy.
    if (!PreparedTextEditor::Edit(text, this) || !Pages().SetText(at, text)) return false;
    edited_ = true;
    shownPage_ = Prepared().Page(page_);
    view_->update();
    return true;
}

void ReportPreview::btnSaveClick()
{
    // The file is chosen before finishing the layout, so a cancelled dialog lets the preparation
    // continue in slices.
    const QString path = ChooseFile(QStringLiteral("保存报表"), PreparedFilter(), QLatin1String(PreparedFile::kSuffix));
    if (path.isEmpty()) return;
    FinishPreparation();
    HourGlass wait;
    PreparedFile::Save(prepared_, path);
}

void ReportPreview::btnOpenClick()
{
    const QString path = CurrentPrompts().OpenFileName(QStringLiteral("打开报表"), DocumentsFolder(), PreparedFilter());
    if (path.isEmpty()) return;
    PreparedReport opened;
    {
        HourGlass wait;
        // The file is read before the current pages are let go, so the preview changes only after
        // loading has returned.
        opened = PreparedFile::Load(path);
    }
    StopPreparing();
    prepared_ = std::move(opened);
    cutShort_ = false;
    opened_ = path;
    edited_ = false;
    found_ = {};
    page_ = 0;
    // The printer is made again from the opened pages' layout. Page set-up is disabled, since
    // there is no template to lay out again.
    printer_.reset();
    pageSetupButton_->setEnabled(false);
    ShowPage();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::btnFindClick()
{
    if (search_) return StopSearch();  // the button reads 取消 while searching
    QString text = findText_;
    // The prompt starts with the last text searched. An empty answer or a cancel leaves everything
    // as it was.
    if (!CurrentPrompts().InputText(QStringLiteral("查找"), QStringLiteral("查找内容："), text) || text.isEmpty()) return;
    findText_ = text;
    found_ = {};
    FindText(text);
}

void ReportPreview::btnFindNextClick()
{
    if (search_) return;
    // Without an earlier text, Find Next asks for one as Find does.
    if (findText_.isEmpty()) return btnFindClick();
    FindText(findText_);
}

void ReportPreview::FindText(const QString& text)
{
    LeaveSearch();
    // A new text restarts from the page shown rather than after the former hit.
    if (text != findText_) {
        findText_ = text;
        found_ = {};
    }
    // From just after the last hit, else from the top of the page shown; round to where it began.
    const ItemPosition from = found_.Valid() ? ItemPosition{found_.page, found_.item + 1} : ItemPosition{page_, 0};
    // Start and end are the same position: the search runs to the last page, wraps to page 0 and
    // stops where it began.
    search_ = Search{text, from, from};
    // The wait cursor lasts as long as the search, across slices.
    searchWait_ = std::make_unique<HourGlass>();
    findButton_->setText(QStringLiteral("取消"));
    SearchSlice();
    // The first slice runs at once. The timer is needed only when the search has not ended within
    // it.
    if (search_) UpdateTimer();
}

// Searches pages for a slice's time, at least one; when the search has caught up with a report
// still being prepared, the slice prepares more pages instead.
void ReportPreview::SearchSlice()
{
    QElapsedTimer slice;
    slice.start();
    // The do-while searches at least one page per slice.
    do {
        // Before wrapping, pages not laid out yet cannot be searched, so the slice prepares them
        // instead.
        if (!search_->wrapped && search_->next.page >= Prepared().PageCount() && layout_) return PrepareSlice();
        if (SearchPage()) return;
    } while (slice.elapsed() < sliceMilliseconds);
}

// Searches the next page; true when the search has ended.
bool ReportPreview::SearchPage()
{
    Search& search = *search_;
    const PreparedReport& pages = Prepared();
    // Past the last page, the search goes on from page 0 up to where it began.
    if (!search.wrapped && search.next.page >= pages.PageCount()) {
        search.wrapped = true;
        search.next = {0, 0};
    }
    // After wrapping, the search ends past its start page or past the last page. Example: with no
    // pages, the search from {0, 0} wraps at once and ends here with no hit.
    if (search.wrapped && (search.next.page > search.end.page || search.next.page >= pages.PageCount())) {
        EndSearch({});
        return true;
    }
    // On its start page after wrapping, the search looks only at the items before where it began.
    const bool last = search.wrapped && search.next.page == search.end.page;
    const int end = last ? search.end.item : std::numeric_limits<int>::max();
    if (const int item = pages.FindOnPage(search.text, search.next.page, search.next.item, end); item >= 0) {
        EndSearch({search.next.page, item});
        return true;
    }
    if (last) {
        EndSearch({});
        return true;
    }
    // Moves to the next page from its first item. The slice loop decides whether to go on now.
    search.next = {search.next.page + 1, 0};
    return false;
}

void ReportPreview::LeaveSearch()
{
    if (!search_) return;
    // Dropping the search also ends its wait cursor.
    search_.reset();
    searchWait_.reset();
    findButton_->setText(QStringLiteral("查找"));
    UpdateTimer();
}

void ReportPreview::EndSearch(ItemPosition hit)
{
    // The text is copied before LeaveSearch drops the search that holds it.
    const QString text = search_->text;
    LeaveSearch();
    if (!hit.Valid()) {
        // Pages cut short by a failed preparation were not the whole report.
        const QString message = cutShort_ ? NotFoundSoFar(text) : QStringLiteral("找不到“%1”。").arg(text);
        CurrentPrompts().Message(QStringLiteral("查找"), message, Prompts::Information, Prompts::Ok);
        return;
    }
    found_ = hit;
    page_ = hit.page;
    ShowPage();
    const QRectF rect = shownPage_.items[size_t(hit.item)].rect;
    const QPointF at = view_->ToWidget(rect.center());
    // Scrolls so that the hit's centre shows, with margins of 50 px across and 80 px down.
    scroll_->ensureVisible(int(at.x()), int(at.y()), 50, 80);
}

// The user stopped the search (取消, Esc).
void ReportPreview::StopSearch()
{
    // The text is copied before LeaveSearch drops the search that holds it.
    const QString text = search_->text;
    LeaveSearch();
    CurrentPrompts().Message(QStringLiteral("查找"), NotFoundSoFar(text), Prompts::Information, Prompts::Ok);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    // While searching, Esc only stops the search. Otherwise QDialog handles it as usual, which
    // rejects the dialog.
    if (event->key() == Qt::Key_Escape && search_) {
        Guarded([this] { StopSearch(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

QString ReportPreview::BaseName() const
{
    // An opened file names the exports. Otherwise the report's file does, and failing both the
    // name is 报表.
    const QString base = QFileInfo(opened_.isEmpty() ? report_.FileName() : opened_).completeBaseName();
    return base.isEmpty() ? QStringLiteral("报表") : base;
}

QString ReportPreview::ChooseFile(const QString& caption, const QString& filter, const QString& suffix)
{
    // Suggests the base name with the suffix in the documents folder.
    return CurrentPrompts().SaveFileName(caption, DocumentsFolder() + u'/' + BaseName() + u'.' + suffix, filter, suffix);
}

void ReportPreview::btnPdfClick()
{
    const QString path = ChooseFile(QStringLiteral("保存为PDF文件"), QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    // The path is chosen first, so cancelling leaves the preparation running in slices.
    FinishPreparation();
    HourGlass wait;
    ReportExport::WritePdf(prepared_, path);
}

void ReportPreview::btnCsvClick()
{
    // Whether anything can be exported is known only once every page is there.
    FinishPreparation();
    // This is checked before asking for a path, so no file dialog appears when there is nothing to
    // export.
    if (ReportTable::From(prepared_).Empty()) {
        CurrentPrompts().Message(QStringLiteral("提示"), ReportExport::NothingToExportMessage(), Prompts::Information,
                                 Prompts::Ok);
        return;
    }
    const QString path = ChooseFile(QStringLiteral("导出为CSV文件"), QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    HourGlass wait;
    ReportExport::WriteCsv(prepared_, path);
}

void ReportPreview::btnExcelClick()
{
    const QString path = ChooseFile(QStringLiteral("导出为Excel文件"), QStringLiteral("Microsoft Excel 文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    FinishPreparation();
    {
        HourGlass wait;
        ReportExport::WriteExcel(prepared_, path);
    }
    // The wait cursor ends before the written file is opened.
    ExportedFile::Open(path);
}
