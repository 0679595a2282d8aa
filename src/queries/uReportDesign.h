#pragma once
#include "core/uBaseForm.h"
#include "platform/db/Query.h"
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TReportDesign;
}

// The report template list: the templates of table Report, designed or previewed through the
// main window's report component over its asset list.
class TReportDesign : public TBaseForm {
    Q_OBJECT
public:
    // Reads the list; a database error raises out of the constructor.
    explicit TReportDesign(QWidget* parent = nullptr);
    ~TReportDesign() override;

    Query QueryReport;
    Ui::TReportDesign* Form() const { return ui.get(); }

    static void ShowReportDesign();
    static int TLReportGetNodeImageIndex(QTreeWidgetItem* node);

public slots:
    void btnDesignClick();
    void btnPriewClick();

private:
    void FormCreate();
    // The focused template's path as stored; false when no node is focused.
    bool FocusedPath(QString& path) const;

    std::unique_ptr<Ui::TReportDesign> ui;
};
