#pragma once
#include "core/uBaseForm.h"
#include "core/uCommon.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include <QMainWindow>
#include <QHash>
#include <QTimer>
#include <functional>

class DataGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
class QTreeWidgetItem;
class TmhScrollText;
class TreeList;
class TMainMenus;

// The program's hub: the navigation tree on the left, the asset list on the right, the search
// strip above it, the menus and the toolbar.
class TMainForm : public QMainWindow, public IMainFunction {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // IMainFunction
    void RefreshAssetList() override;
    void FirstAsset() override;
    void LastAsset() override;
    void PriorAsset() override;
    void NextAsset() override;
    int CurrentAssetID() override;
    bool FillFieldCombo(ImageComboBox* Combo) override;
    void GetSelectedAssetIDs(QStringList& List) override;
    void RebuildTree() override;

    void FormShow();

    // Components other forms and the tests reach.
    TActionList* ActionList1;
    Query qryAsset;
    TreeList* cxTreeList1;
    DataGrid* tvMain;
    TmhScrollText* mhScrollText1;
    QLineEdit* edtzcCode;
    QLineEdit* edtzcName;
    QToolButton* btnRefresh;
    QLabel* StatusPanel[3];
    QTimer* Timer1;
    TMainMenus* Menus;

    QString FilterIDs() const { return filterIDs_; }

    // The report component of the asset-list reports and the template list; it runs over qryAsset.
    Report RMReport1;
    // Answers the title variables of the asset-list reports.
    bool RMReport1GetValue(const QString& VarName, QVariant& Value);
    // Loads a template given relative to the program folder into RMReport1; a file that cannot be
    // read is reported with its name and leaves no template loaded (false).
    bool LoadReportTemplate(const QString& relativePath);

    // Binds a menu item to the show operation of a dialog of another part of the program. Items
    // that work on the current asset check the list first and pass the asset's ID; the others
    // pass 0. An item stays disabled until its dialog is registered.
    void RegisterDialog(const QString& item, std::function<void(int assetID)> show);

    // The actions the window adds to ActionList1 (category "系统设置"); menu items run them.
    QAction* actCaoZuoYuan;
    QAction* actModifyPassword;
    QAction* actCloseSys;
    QAction* actSysInit;
    QAction* actLockSys;

public slots:
    void cxTreeList1FocusedNodeChanged();
    static int cxTreeList1GetNodeImageIndex(QTreeWidgetItem* node);
    void btnRefreshClick();
    // Enter (character 13) in a search edit runs the search; the key is then taken (0).
    void edtzcCodeKeyPress(QChar& Key);
    void edtzcNameKeyPress(QChar& Key);
    void tvMainDblClick();
    void Timer1Timer();

    // Commands of the menus and the toolbar.
    void dxbbCompanyClick();
    void dxbbDicDataClick();
    void dxbbZCTypeClick();
    void dxbbDepAndPersonClick();
    void dxbbEmpolyeeClick();
    void dxbbBakDbClick();
    void dxBarButton2Click();
    void actCaoZuoYuanExecute();
    void actModifyPasswordExecute();
    void actSysInitExecute();
    void dxbbZheJiuMngClick();
    void dxbbNewZCClick();
    void dxbbGuiHuanClick();
    void dxbbImportExcelClick();
    void btnSearchMngClick();
    void btnReportDesginClick();
    void dxbbOnLineAskClick();
    void dxbbAboutClick();
    void dxBarLargeButton1Click();
    void dxBarLargeButton2Click();
    void dxBarLargeButton3Click();
    void dxBarLargeButton4Click();
    void dxBarLargeButton5Click();
    void dxBarLargeButton6Click();
    void dxBarLargeButton7Click();
    void dxBarLargeButton8Click();
    void btnOnLineAskClick();
    void dxbbCopyZCClick();
    void dxbbModifyZCClick();
    void dxbbPLModifyClick();
    void dxbbDeleteZCClick();
    void dxbbPLDeleteClick();
    void dxbbZCClearClick();
    void dxbbJieCHuClick();
    void dxbbDiaoBoClick();
    void dxbbWeiXiuClick();
    void dxbbExportClick();
    void dxbbCacleClick();
    void dxbbNotePadClick();
    void dxbbYearClick();
    void dxbbAccessWebClick();
    void actLockSysExecute();
    void actCloseSysExecute();
    // The asset-list reports (uMainFormReports.cpp).
    void btnReportBiaoQianClick();
    void btnReportAssetListClick();
    void btnReportAssetDetailInfoClick();
    void btnReportByDepClick();
    void btnReportByClassClick();
    void dxBarLargeButton9Click();
    void btnReportBarCodeClick();
    void Button1Click();
    // The exit question; true when the window may close.
    bool FormCloseQuery();
    // The question after a failed exit backup; the reason may already name the failure.
    static QString BackupFailedQuestion(const QString& reason);

    // The web address that 官方网站 opens.
    static QString WebAddress() { return QStringLiteral("https://www.example.com/"); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindCommands();
    void BindReportCommands();
    bool RefuseEmptyReport();
    void ReloadAssetList(const QString& tail);
    void PrintAssetReport(const QString& relativePath);
    bool RefuseEmptyList(const QString& message);
    void OpenDialog(const QString& item, int assetID);
    void OpenDialogOnCurrent(const QString& item, const QString& emptyMessage);
    void ClickItem(const QString& item);
    QString DeletePictures(const QString& code, QStringList& imagePaths);
    QString DeletePicturesOf(const QStringList& quotedCodes, QStringList& imagePaths);
    void CommitDelete(const QStringList& statements, const QStringList& imagePaths);
    void DeletePictureFolders(const QStringList& imagePaths);
    bool BackupOnExit();
    void CreateSearchStrip(QWidget* parent);
    void CreateTree();
    void CreateGrid();
    void BuildTree();
    void AddAssetTypes(QTreeWidgetItem* node, QSet<QString>& placed);
    void AddDictGroup(QTreeWidgetItem* root, int CategoryID);
    void CollectChildIDs(QTreeWidgetItem* node);
    void OpenAssetList(const QString& sql);
    void ChooseGridMode();
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& id, const QString& caption, const QString& type);

    QString filterIDs_;
    int gridThreshold_ = 0;  // the list's grid-mode threshold, chosen once
    QHash<QString, std::function<void(int)>> dialogs_;
};

extern TMainForm* MainForm;
