/*
 * Lists the report templates stored in table Report and lets the user open the focused one in the
 * main window's report component, either in its designer or as a preview over the main window's
 * asset list. The constructor builds the list's columns and then reads the table through
 * FormCreate, so the list is filled before the dialog is shown. Both buttons get their template
 * path from FocusedPath and do nothing when no row is focused.
 */
#include "uReportDesign.h"
#include "ui_uReportDesign.h"
#include "core/uDM.h"
#include "core/u_Corefun.h"
#include "core/u_PubUtils.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/TreeList.h"
#include "register/uMainForm.h"
#include <QHeaderView>

TReportDesign::TReportDesign(QWidget* parent)
    : TBaseForm(parent), QueryReport(&DM->AdoConn), ui(std::make_unique<Ui::TReportDesign>())
{
    ui->setupUi(this);
    // The dialog keeps the size its layout gives it.
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    TreeList* list = ui->TLReport;
    // ID, Code and Path are hidden columns that only carry data; Path is what the two buttons
    // read.
    list->AddColumn(QStringLiteral("col_ID"), QStringLiteral("ID"), false);
    list->AddColumn(QStringLiteral("col_Code"), QStringLiteral("Code"), false);
    const int caption = list->AddColumn(QStringLiteral("col_Caption"), QStringLiteral("报表名称"));
    list->AddColumn(QStringLiteral("col_Path"), QStringLiteral("路径"), false);
    list->header()->setSectionResizeMode(caption, QHeaderView::Stretch);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every node gets the same image, whatever its row holds.
    list->SetNodeImageProvider(&TReportDesign::TLReportGetNodeImageIndex);

    GuardedConnect(ui->btnDesign, &QPushButton::clicked, this, &TReportDesign::btnDesignClick);
    GuardedConnect(ui->btnPriew, &QPushButton::clicked, this, &TReportDesign::btnPriewClick);
    FormCreate();
}

TReportDesign::~TReportDesign() = default;

void TReportDesign::FormCreate()
{
    // Index is quoted so that it is read as a column name.
    OpenQuery(QueryReport, QStringLiteral("Select ID,Code,Caption,Path From Report Order By \"Index\""));
    // The column names are the query's field names prefixed with col_, and that prefix is passed
    // here.
    FillTreeList(ui->TLReport, &QueryReport, QStringLiteral("col_"), true, QStringLiteral("yyyy-mm-dd"));
}

int TReportDesign::TLReportGetNodeImageIndex(QTreeWidgetItem*) { return 28; }

bool TReportDesign::FocusedPath(QString& path) const
{
    QTreeWidgetItem* node = ui->TLReport->currentItem();
    if (!node) return false;
    path = ui->TLReport->NodeText(node, QStringLiteral("col_Path"));
    return true;
}

// The designer edits the template in place; the report keeps the data set the main window gave it.
void TReportDesign::btnDesignClick()
{
    QString path;
    if (!FocusedPath(path)) return;
    if (MainForm->LoadReportTemplate(path)) MainForm->RMReport1.DesignReport(this);
}

// The preview runs over the main window's list as it stands, without reloading it.
void TReportDesign::btnPriewClick()
{
    QString path;
    if (!FocusedPath(path)) return;
    MainForm->RMReport1.SetDataSet(&MainForm->qryAsset);
    if (MainForm->LoadReportTemplate(path)) MainForm->RMReport1.ShowPreview(this);
}

void TReportDesign::ShowReportDesign()
{
    // The form is modal and is destroyed when exec returns.
    auto form = std::make_unique<TReportDesign>();
    form->exec();
}
