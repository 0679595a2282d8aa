#pragma once
#include "platform/db/Query.h"
#include "platform/text/PlainText.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QToolButton;
class TAssetCardWrites;

namespace Ui {
class TAttachAssetPage;
}

// The asset card's page "附属资产": the sub-assets (table attachAsset) of the asset whose code the
// card shows, edited in place in the grid. Rows are written as they are posted and deleted at
// once, independently of the card's 确定 and 取消.
class TAttachAssetPage : public QWidget {
    Q_OBJECT
public:
    // The navigator's buttons, in their order on the bar.
    enum NavigatorButton { nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbInsert, nbDelete, nbEdit, nbPost,
                           nbCancel, nbRefresh, nbFilter, nbCount };

    explicit TAttachAssetPage(QWidget* parent = nullptr);
    ~TAttachAssetPage() override;

    // Where the page reads the asset code (the card's code field, as it shows at that moment).
    void SetCodeSource(std::function<QString()> code) { code_ = std::move(code); }
    // Why the card may not write under the code shown (a stored asset's, one another card holds),
    // or nothing when it may: while refused the page lists nothing and adds nothing.
    void SetCodeGuard(std::function<QString()> refusal) { refusal_ = std::move(refusal); }
    // Where the page notes the rows it writes.
    void SetWriteLog(TAssetCardWrites* writes) { writes_ = writes; }
    Ui::TAttachAssetPage* Form() const { return ui.get(); }
    QToolButton* Navigator(NavigatorButton button) const { return buttons_[size_t(button)]; }

    Query qryAttach;

public slots:
    // Reloads the sub-assets of the code shown; run each time the page is shown.
    void cxTabSheet2Show();
    // Presets a new row with the trimmed asset code, the link to its asset.
    void qryAttachNewRecord();

private:
    void SetUpGrid();
    void CreateNavigator();
    void NavigatorClick(NavigatorButton button);
    void MoveBy(int rows);
    void FocusNameCell();
    void EditFocusedCell();
    void EndCellEdit(bool commit);
    void UpdateNavigator();
    int PageRows() const;

    std::unique_ptr<Ui::TAttachAssetPage> ui;
    QString Code() const { return code_ ? PlainText::TrimControls(code_()) : QString(); }
    QString CodeRefusal() const { return refusal_ ? refusal_() : QString(); }
    void NoteWrittenRow(int row);

    std::function<QString()> code_;
    std::function<QString()> refusal_;
    TAssetCardWrites* writes_ = nullptr;
    std::vector<QToolButton*> buttons_;
};
