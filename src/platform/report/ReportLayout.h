#pragma once
#include "CompiledBand.h"
#include "Evaluator.h"
#include "ItemBuilder.h"
#include "PreparedReport.h"
#include "ReportTemplate.h"
#include "platform/db/Query.h"
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Lays a template out over the rows of a data set into pages.
//
// Every page: page headers at the top (after the report title on the first page), then the column
// headers (only with a data set), the body, and the page footers at the bottom. The body holds,
// for each group level whose condition changes, the footers of the groups that end and the headers
// of the groups that start, then the master data bands of the row. After the last row come the
// open groups' footers and the report summary. A band that does not fit above the page footers
// starts a new page. Without a data set only the title, page header, summary and page footer
// bands print. On a label sheet the master data band prints once per label, across then down,
// and group bands are not used. A group header never stays alone at the bottom of a page: it moves
// to the next page with the group's first row.
//
// The layout goes on in steps (Step), so that the pages laid out so far can be shown while the
// rest is prepared on the same thread between events. During a step the data set's cursor follows
// the printed row; between steps, and after a step that failed, it stands where it was. For as long
// as the layout lives the data set can be neither closed nor opened again (QueryPass), so that no
// handler run between steps frees the rows it lays out.
class ReportLayout {
public:
    ReportLayout(const ReportTemplate& report, Query* data, GetValueHandler handler);
    // Lays the whole report out.
    PreparedReport Run();
    // Lays out pages until at least `pages` more are done or `until` says to stop (asked between
    // rows), and always at least one row. True when the report is whole.
    bool Step(int pages, const std::function<bool()>& until);
    bool Finished() const { return stage_ == Stage::Done; }
    // The pages laid out so far; the total page count is set once the last page is done.
    const PreparedReport& Prepared() const { return result_; }
    PreparedReport& Prepared() { return result_; }
    PreparedReport TakePrepared() { return std::move(result_); }

private:
    enum class Stage { Start, Body, End, Done };
    void Begin();
    void PrintRow(int row);
    void PrintLabel(int row);
    int LabelRowsOnPage() const;
    void Finish();
    std::vector<const CompiledBand*> Bands(BandKind kind) const;
    void StartPage();
    void EndPage();
    bool Fits(double height) const { return y_ + height <= limit_ + 1e-6; }
    // Prints a band at the running position; `body` bands may move to a new page first, also
    // when the `keepWith` millimetres that must follow them on the same page do not fit.
    void Print(const CompiledBand& band, int row, int scopeFirst, int scopeLast, bool body, double keepWith = 0);
    void PrintAt(const CompiledBand& band, const ItemBuilder::Filled& filled, QPointF origin, int row);
    void PrintAll(BandKind kind, int row, int scopeFirst, int scopeLast, bool body);
    void SetRow(int row);
    void PrintGroupHeaders(int fromLevel, int row);
    void PrintGroupFooters(int fromLevel, int end);
    void ComputeGroups();
    double MasterHeight() const;

    const ReportTemplate& template_;
    Query* data_;
    std::optional<QueryPass> pass_;
    Evaluator evaluator_;
    bool moveCursor_;
    std::deque<CompiledBand> compiled_;
    std::vector<const CompiledBand*> groupHeaders_;  // outermost first
    std::vector<const CompiledBand*> groupFooters_;  // by level of the header they close; may be null
    std::vector<std::vector<int>> groupEnds_;        // [level][row]: the row after the group of that row
    std::vector<int> groupStarts_;

    PreparedReport result_;
    PreparedPage page_;  // the page being laid out
    Stage stage_ = Stage::Start;
    int nextRow_ = 0;
    int savedCursor_ = 0;
    bool labels_ = false;
    std::vector<const CompiledBand*> masters_;
    double labelTop_ = 0;  // label sheets: the top of the first label row on the page
    int labelsPerPage_ = 0;
    int labelCell_ = 0;
    QRectF printable_;
    double y_ = 0;
    double limit_ = 0;
    int rowCount_ = 0;
    int lastRow_ = -1;       // the last data row printed so far
    int pageFirstRow_ = -1;  // the first data row printed on the current page
    bool pageHasBody_ = false;
    int bandCounter_ = 0;
};
