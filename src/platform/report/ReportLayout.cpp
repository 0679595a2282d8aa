/*
 * Turns a template and an optional query into prepared pages, one data row at a time. The
 * constructor compiles each band once and pairs the group footers with the group headers. Begin
 * opens the first page and, for grouped reports, evaluates every group condition over all rows up
 * front. Step then prints rows through PrintRow, or PrintLabel on a label sheet, and Finish closes
 * the groups, prints the summary and sets the total page count. All output goes through Print and
 * PrintAt, which keep the running position y_, the page's bottom limit_ and the first and last
 * data rows on the page, which become the page footers' scope. Every EndPage is followed by a
 * StartPage, except the last one in Finish.
 */
#include "ReportLayout.h"
#include "platform/db/Query.h"
#include <QScopeGuard>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>

// An inactive query counts as no data set. The cursor follows rows only when there is both a data
// set and a value handler.
ReportLayout::ReportLayout(const ReportTemplate& report, Query* data, GetValueHandler handler)
    : template_(report), data_(data && data->Active() ? data : nullptr), evaluator_(data_, handler, report.variables),
      moveCursor_(data_ && handler)
{
    // Engaged only with a data set, and held for the whole life of the layout.
    if (data_) pass_.emplace(*data_);
    // A deque keeps the addresses of compiled bands stable while more are added, so the pointers
    // that Bands hands out stay valid.
    for (const ReportBand& band : report.bands) compiled_.emplace_back(band, data_);
    groupHeaders_ = Bands(BandKind::GroupHeader);
    // Footers pair with headers from the master data outwards: the first footer closes the
    // innermost group.
    const std::vector<const CompiledBand*> footers = Bands(BandKind::GroupFooter);
    // Example: with three headers and two footers, footers[0] closes level 2, footers[1] closes
    // level 1, and level 0 gets no footer (null).
    groupFooters_.assign(groupHeaders_.size(), nullptr);
    for (size_t i = 0; i < footers.size() && i < groupHeaders_.size(); ++i)
        groupFooters_[groupHeaders_.size() - 1 - i] = footers[i];
    // Without a data set the row count is 0, so the body loop in Step never runs and only the
    // non-data bands print.
    rowCount_ = data_ ? data_->RecordCount() : 0;
    printable_ = report.page.PrintableRect();
    result_.page = report.page;
}

// Pointers are returned in template order. Callers that print several bands of one kind print them
// in this order.
std::vector<const CompiledBand*> ReportLayout::Bands(BandKind kind) const
{
    std::vector<const CompiledBand*> bands;
    for (const CompiledBand& b : compiled_)
        if (b.Kind() == kind) bands.push_back(&b);
    return bands;
}

PreparedReport ReportLayout::Run()
{
    // An unlimited page count and an `until` that never stops lay out everything left in one step.
    while (!Step(std::numeric_limits<int>::max(), [] { return false; })) {}
    return TakePrepared();
}

bool ReportLayout::Step(int pages, const std::function<bool()>& until)
{
    if (stage_ == Stage::Done) return true;
    // Handlers may read the data set's current record, so it follows the printed row; views
    // on the data set are not told, and the cursor returns where it was, also when a row's read
    // or a handler throws: before the blocker ends, so that the views never hear of the move.
    const QSignalBlocker blocker(data_);
    // Taken only on the first step, so every later step restores the cursor to where it stood
    // before the layout began.
    if (stage_ == Stage::Start) savedCursor_ = data_ ? data_->Cursor() : 0;
    const auto restoreCursor = qScopeGuard([this] {
        if (moveCursor_) data_->MoveTo(savedCursor_);
    });
    if (stage_ == Stage::Start) Begin();
    const int pagesBefore = result_.PageCount();
    // The limits are checked only from the second row on, so each step prints at least one row.
    // Example: with pages = 1, rows print until the page count has grown by one.
    for (bool first = true; nextRow_ < rowCount_; first = false) {
        if (!first && (result_.PageCount() - pagesBefore >= pages || until())) break;
        if (labels_)
            PrintLabel(nextRow_);
        else
            PrintRow(nextRow_);
        ++nextRow_;
    }
    // This is reached also when the first step has no rows at all, so a report without data ends
    // in one step.
    if (nextRow_ >= rowCount_) Finish();
    return Finished();
}

void ReportLayout::Begin()
{
    masters_ = Bands(BandKind::MasterData);
    // Label sheets need a data set; without one the page prints as an ordinary report.
    labels_ = data_ && template_.page.labels.Enabled();
    StartPage();
    if (labels_) {
        labelTop_ = y_;
        // This is measured after StartPage, so the label rows fit below the title and headers of
        // the first page.
        labelsPerPage_ = template_.page.labels.columns * LabelRowsOnPage();
        // With no master data band there is nothing to put on a label, so the body is skipped
        // entirely.
        if (masters_.empty()) nextRow_ = rowCount_;
    } else if (data_ && !groupHeaders_.empty()) {
        ComputeGroups();
    }
    stage_ = Stage::Body;
}

void ReportLayout::Finish()
{
    if (labels_ && !masters_.empty()) {
        const LabelSheet& sheet = template_.page.labels;
        // Rounds up to whole label rows. Example: 3 columns and 7 labels give 3 rows, and y_
        // becomes labelTop_ + 3 × (height + vGap) − vGap, just below the last row. With 0 labels,
        // y_ stays at labelTop_.
        const int usedRows = (labelCell_ + sheet.columns - 1) / sheet.columns;
        y_ = labelTop_ + usedRows * (sheet.height + sheet.vGap) - (usedRows > 0 ? sheet.vGap : 0);
    } else if (!labels_ && rowCount_ > 0) {
        // Closes every group that is still open, from the innermost level out to level 0. The end
        // is the row count.
        PrintGroupFooters(0, rowCount_);
        evaluator_.SetLineBase(0);
    }
    // The summary sees all rows and the last row, or row 0 when there are none. As a body band it
    // may move to a new page.
    PrintAll(BandKind::ReportSummary, std::max(0, rowCount_ - 1), 0, rowCount_, true);
    EndPage();
    result_.SetTotalPages(result_.PageCount());
    stage_ = Stage::Done;
}

void ReportLayout::SetRow(int row)
{
    // Out-of-range rows become −1. Example: with no data set, StartPage asks for row min(0, −1) =
    // −1, which the evaluator gets unchanged and which leaves the cursor alone.
    const int r = row < rowCount_ ? row : -1;
    evaluator_.SetRow(r);
    if (moveCursor_ && r >= 0) data_->MoveTo(r);
}

void ReportLayout::StartPage()
{
    page_ = PreparedPage{template_.page.PageSize(), {}};
    evaluator_.SetPage(result_.PageCount() + 1);
    y_ = printable_.top();
    limit_ = printable_.bottom();
    // The body stops above the page footers, whose template heights are reserved on every page.
    for (const CompiledBand* footer : Bands(BandKind::PageFooter)) limit_ -= footer->source->height;
    pageFirstRow_ = -1;
    pageHasBody_ = false;
    // The headers see the next row to be printed, clamped to the last row.
    const int row = std::min(lastRow_ + 1, rowCount_ - 1);
    // The page count is still 0 only while the first page is open, because AddPage comes in
    // EndPage.
    if (result_.PageCount() == 0) PrintAll(BandKind::ReportTitle, row, 0, rowCount_, false);
    PrintAll(BandKind::PageHeader, row, 0, rowCount_, false);
    if (data_) PrintAll(BandKind::ColumnHeader, row, 0, rowCount_, false);
}

void ReportLayout::EndPage()
{
    // Page footers are placed at the reserved bottom area, whatever height the body reached.
    y_ = limit_;
    // The scope runs from the page's first data row to just past its last one. A page without data
    // rows gets the empty scope 0..0.
    const int first = pageFirstRow_ < 0 ? 0 : pageFirstRow_;
    const int last = pageFirstRow_ < 0 ? 0 : lastRow_ + 1;
    PrintAll(BandKind::PageFooter, std::max(0, lastRow_), first, last, false);
    result_.AddPage(std::move(page_));
    page_ = {};
}

void ReportLayout::PrintAll(BandKind kind, int row, int scopeFirst, int scopeLast, bool body)
{
    for (const CompiledBand* band : Bands(kind)) Print(*band, row, scopeFirst, scopeLast, body);
}

void ReportLayout::Print(const CompiledBand& band, int row, int scopeFirst, int scopeLast, bool body, double keepWith)
{
    SetRow(row);
    evaluator_.SetScope(scopeFirst, scopeLast);
    ItemBuilder::Filled filled = ItemBuilder::Fill(band, evaluator_);
    // A band that does not fit goes to a new page only when the current page already holds body
    // bands. Otherwise it prints anyway, so a band taller than the page cannot cause new pages
    // without end.
    if (body && !Fits(filled.height + keepWith) && pageHasBody_) {
        EndPage();
        StartPage();
        SetRow(row);
        evaluator_.SetScope(scopeFirst, scopeLast);
        filled = ItemBuilder::Fill(band, evaluator_);  // page numbers changed
    }
    // Only master data bands pass their row, so only they move pageFirstRow_ and lastRow_.
    PrintAt(band, filled, QPointF(printable_.left(), y_), band.Kind() == BandKind::MasterData ? row : -1);
    y_ += filled.height;
    if (body) pageHasBody_ = true;
}

void ReportLayout::PrintAt(const CompiledBand& band, const ItemBuilder::Filled& filled, QPointF origin, int row)
{
    std::vector<int> marked;
    // Each placed band gets the next counter value. The items that Place marks print the total
    // page count, and they are flagged so they can be filled in once that count is known.
    ItemBuilder::Place(band, filled, {origin, bandCounter_++, row}, page_, &marked);
    for (int item : marked) page_.items[size_t(item)].totalPages = true;
    if (row >= 0) {
        if (pageFirstRow_ < 0) pageFirstRow_ = row;
        lastRow_ = row;
    }
}

void ReportLayout::PrintRow(int row)
{
    const int levels = int(groupHeaders_.size());
    int level = 0;
    // Two rows share a group of a level when they have the same group end there. Example: ends at
    // level 0 of [3,3,3,5,5] give level 0 for row 3, since 5 ≠ 3, so every level closes and
    // reopens. Row 0 skips the loop and starts at level 0.
    while (row > 0 && level < levels && groupEnds_[size_t(level)][size_t(row)] == groupEnds_[size_t(level)][size_t(row - 1)])
        ++level;
    // Closes the groups that ended just before this row. The first row has none to close.
    if (row > 0) PrintGroupFooters(level, row);
    PrintGroupHeaders(level, row);
    // Line numbers count from the start of the innermost group, or from row 0 without groups.
    evaluator_.SetLineBase(levels > 0 ? groupStarts_.back() : 0);
    for (const CompiledBand* master : masters_) Print(*master, row, 0, rowCount_, true);
}

// Group ends per level: a group of level L runs while the conditions of levels 0..L stay equal.
void ReportLayout::ComputeGroups()
{
    const int levels = int(groupHeaders_.size());
    groupEnds_.assign(size_t(levels), std::vector<int>(size_t(rowCount_), rowCount_));
    groupStarts_.assign(size_t(levels), 0);
    // Every condition is evaluated once per row here, moving the cursor row by row. The printing
    // later only compares the stored texts.
    std::vector<std::vector<QString>> keys(static_cast<size_t>(levels), std::vector<QString>(static_cast<size_t>(rowCount_)));
    for (int row = 0; row < rowCount_; ++row) {
        SetRow(row);
        for (int level = 0; level < levels; ++level)
            keys[size_t(level)][size_t(row)] = evaluator_.Text(groupHeaders_[size_t(level)]->condition, ValueFormat());
    }
    // Walks backwards so each row can take its successor's end. The last row keeps rowCount_ as
    // its end.
    for (int row = rowCount_ - 2; row >= 0; --row) {
        bool same = true;
        for (int level = 0; level < levels; ++level) {
            // `same` is carried down the levels, so a change at an outer level also ends every
            // inner group. Example: level 0 keys A A B make row 1 end at 2, and row 0 takes row
            // 1's end, 2.
            same = same && keys[size_t(level)][size_t(row)] == keys[size_t(level)][size_t(row + 1)];
            groupEnds_[size_t(level)][size_t(row)] = same ? groupEnds_[size_t(level)][size_t(row + 1)] : row + 1;
        }
    }
}

double ReportLayout::MasterHeight() const
{
    double height = 0;
    // Uses the template heights, not the filled ones, so stretched texts are not included.
    for (const CompiledBand* master : Bands(BandKind::MasterData)) height += master->source->height;
    return height;
}

void ReportLayout::PrintGroupHeaders(int fromLevel, int row)
{
    const int levels = int(groupHeaders_.size());
    for (int level = fromLevel; level < levels; ++level) {
        const CompiledBand& header = *groupHeaders_[size_t(level)];
        groupStarts_[size_t(level)] = row;
        // A header that asks for a new page gets one only when rows have already printed and the
        // page holds body bands, so the first group never leaves a blank page.
        if (header.source->newPage && row > 0 && pageHasBody_) {
            EndPage();
            StartPage();
        }
        // The headers still to come and the first row stay with this header.
        double keepWith = MasterHeight();
        for (int inner = level + 1; inner < levels; ++inner) keepWith += groupHeaders_[size_t(inner)]->source->height;
        // The header's scope covers its own group, from this row to the group's end at this level.
        Print(header, row, row, groupEnds_[size_t(level)][size_t(row)], true, keepWith);
    }
}

// Closes the groups from the innermost level out to fromLevel; `end` is the row after them.
void ReportLayout::PrintGroupFooters(int fromLevel, int end)
{
    for (int level = int(groupHeaders_.size()) - 1; level >= fromLevel; --level) {
        const CompiledBand* footer = groupFooters_[size_t(level)];
        // The footer evaluates at the group's last row, with the group's rows as its scope.
        if (footer) Print(*footer, end - 1, groupStarts_[size_t(level)], end, true);
    }
}

// How many rows of labels the page takes below the running position.
int ReportLayout::LabelRowsOnPage() const
{
    const LabelSheet& sheet = template_.page.labels;
    // n labels need n × height + (n − 1) × vGap, so n = (room + vGap) / (height + vGap). Example:
    // 100 mm of room, 30 mm labels and 5 mm gaps give 105 / 35 = 3. At least one row is always
    // counted.
    const int fit = std::max(1, int((limit_ - y_ + sheet.vGap + 1e-6) / (sheet.height + sheet.vGap)));
    return sheet.rows > 0 ? sheet.rows : fit;
}

void ReportLayout::PrintLabel(int row)
{
    const LabelSheet& sheet = template_.page.labels;
    // The page turns only when another label must print, so a sheet filled exactly by the last
    // label adds no empty page.
    if (labelCell_ == labelsPerPage_) {
        EndPage();
        StartPage();
        labelTop_ = y_;
        labelsPerPage_ = sheet.columns * LabelRowsOnPage();
        labelCell_ = 0;
    }
    // Only the first master data band makes up a label.
    const CompiledBand& master = *masters_.front();
    SetRow(row);
    evaluator_.SetScope(0, rowCount_);
    const ItemBuilder::Filled filled = ItemBuilder::Fill(master, evaluator_);
    // Labels fill across, then down. Example: with 3 columns, cell 4 lands in column 1 of label
    // row 1.
    const QPointF origin(printable_.left() + (labelCell_ % sheet.columns) * (sheet.width + sheet.hGap),
                         labelTop_ + (labelCell_ / sheet.columns) * (sheet.height + sheet.vGap));
    PrintAt(master, filled, origin, row);
    pageHasBody_ = true;
    ++labelCell_;
}
