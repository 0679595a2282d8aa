#pragma once
#include "platform/db/Query.h"
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;
class TAssetCardWrites;
class TAviForm;

namespace Ui {
class TAssetPicturePage;
}

// The asset card's page "资产图片": the pictures of the asset whose code the card shows. Each
// picture is a file in "Images/<code>" under the program folder with a row in zcImage; the page
// adds, renames, copies out and deletes them at once, and shows one at a time with a zoom.
class TAssetPicturePage : public QWidget {
    Q_OBJECT
public:
    explicit TAssetPicturePage(QWidget* parent = nullptr);
    ~TAssetPicturePage() override;

    // Where the page reads the asset code (the card's code field, as it shows at that moment).
    void SetCodeSource(std::function<QString()> code) { code_ = std::move(code); }
    // Why the card may not write under the code shown (a stored asset's, one another card holds),
    // or nothing when it may: while refused the page lists nothing and adds nothing.
    void SetCodeGuard(std::function<QString()> refusal) { refusal_ = std::move(refusal); }
    // Where the page notes the rows and picture files it creates.
    void SetWriteLog(TAssetCardWrites* writes) { writes_ = writes; }
    Ui::TAssetPicturePage* Form() const { return ui.get(); }

    // True when the trimmed code can name the asset's picture folder; otherwise says why.
    static bool CodeCanNameFolder(const QString& code);

    Query qryImage;
    QToolBar* dxBarManager1Bar2;
    QAction* actNew;
    QAction* actModify;
    QAction* actDelete;
    QToolButton* btnSaveAs;
    QAction* actBig;
    QAction* actSmall;
    QAction* actYuanShi;
    // The factor of the zoomed copy over the picture's natural size.
    float ZoomFactor = 0;

public slots:
    void cxTabSheet4Show();
    void cxTreeList1FocusedNodeChanged();
    void actNewExecute();
    void actModifyExecute();
    void actDeleteExecute();
    void btnSaveAsClick();
    void actBigExecute();
    void actSmallExecute();
    void actYuanShiExecute();
    static int cxTreeList1GetNodeImageIndex(QTreeWidgetItem*) { return 28; }

    void LoadPictureTree();
    void ZoomTo(float factor);

private:
    void SetUpBar();
    void SetUpTree();
    QAction* AddAction(const QString& name, const QString& caption, int image, void (TAssetPicturePage::*handler)());
    QString Code() const;
    QTreeWidgetItem* FocusedPicture() const;
    QString PictureFile(const QTreeWidgetItem* node) const;
    QString NodeText(const QTreeWidgetItem* node, const char* column) const;
    void ShowPicture(const QTreeWidgetItem* node);
    void ClearPictures();
    void FitContents(const QWidget* image);
    void AddPictures(const QStringList& files, const QString& code);
    void AddPicture(const QString& file, const QString& code, TAviForm* wait);
    bool InsertPictureRow(const QString& code, const QString& ext, const QString& name);
    QString CodeRefusal() const { return refusal_ ? refusal_() : QString(); }
    bool PictureRowExists(const QString& code, const QString& name) const;
    void RenamePicture(QTreeWidgetItem* node, const QString& typed);

    std::unique_ptr<Ui::TAssetPicturePage> ui;
    std::function<QString()> code_;
    std::function<QString()> refusal_;
    TAssetCardWrites* writes_ = nullptr;
};
