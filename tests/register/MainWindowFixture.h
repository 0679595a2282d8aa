/*
 * Sets up a program folder with four asset categories and six assets, then shows the main window
 * over it and sets it as the global MainForm for as long as the fixture lives. The destructor
 * clears that global before the window is destroyed. FocusCode moves the list's cursor to an
 * asset, and Codes reads the list's codes in sorted order, so tests can compare lists without
 * depending on row order.
 */
#pragma once
#include "ScriptedPrompts.h"
#include "TestAppFolder.h"
#include "core/uDM.h"
#include "platform/widgets/DataGrid.h"
#include "register/uMainForm.h"
#include <memory>

// A program folder with a small register and the main window shown on it.
//   categories: 2 办公设备 (under the root) > 3 电脑 > 4 笔记本; 5 车辆 (under the root)
//   assets 00001..00005 of categories 2, 3, 4, 5, 3; 00006 disposed
struct MainWindowFixture {
    // Members are destroyed in reverse order, so the window goes first, before the prompts and the
    // folder it uses.
    TestAppFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<TMainForm> form;

    MainWindowFixture()
    {
        folder.Exec({
            QStringLiteral("insert into AssetType(ID,PID,Caption) values(2,1,'办公设备')"),
            QStringLiteral("insert into AssetType(ID,PID,Caption) values(3,2,'电脑')"),
            QStringLiteral("insert into AssetType(ID,PID,Caption) values(4,3,'笔记本')"),
            QStringLiteral("insert into AssetType(ID,PID,Caption) values(5,1,'车辆')"),
            Asset("00001", "办公桌", 2, 1, 8, 39, 100, 0),
            Asset("00002", "台式电脑", 3, 2, 8, 40, 200, 0),
            Asset("00003", "笔记本电脑", 4, 1, 9, 39, 300, 0),
            Asset("00004", "轿车", 5, 3, 8, 41, 400, 0),
            Asset("00005", "O'Neil 显示器", 3, 1, 10, 39, 50, 0),
            Asset("00006", "报废电脑", 3, 1, 8, 39, 999, 1),
        });
        // The window is created only after the inserts, so its asset list loads these rows when it
        // opens.
        form = std::make_unique<TMainForm>();
        MainForm = form.get();
        form->show();
    }
    // Only the global is cleared here; the form member is destroyed after this body runs.
    ~MainWindowFixture() { MainForm = nullptr; }

    static QString Asset(const char* code, const char* name, int type, int source, int usage, int method, double amount,
                         int clear)
    {
        // Apostrophes in the name are doubled so that names like "O'Neil 显示器" stay inside the SQL
        // literal. The code is inserted unescaped, and the numbers are filled in through arg in
        // order.
        return QStringLiteral("insert into Asset(zcCode,zcName,zcTypeID,zcSourceID,zcUseInfoID,zcOldTypeID,zcAmount,IsClear) "
                              "values('%1','%2',%3,%4,%5,%6,%7,%8)")
            .arg(QString::fromUtf8(code), QString::fromUtf8(name).replace(u'\'', QStringLiteral("''")))
            .arg(type).arg(source).arg(usage).arg(method).arg(amount).arg(clear);
    }

    // Puts the list's cursor on the asset with the code.
    void FocusCode(const QString& code) const
    {
        // If several rows match, the last one keeps the focus; if none matches, the focus is left
        // where it was.
        const int field = form->qryAsset.FindField(QStringLiteral("zcCode"));
        for (int row = 0; row < form->qryAsset.RecordCount(); ++row)
            if (form->qryAsset.Text(row, field) == code) form->tvMain->FocusRecordRow(row);
    }

    QStringList Codes() const
    {
        QStringList codes;
        const int f = form->qryAsset.FindField(QStringLiteral("zcCode"));
        for (int row = 0; row < form->qryAsset.RecordCount(); ++row) codes << form->qryAsset.Text(row, f);
        // Sorting the codes lets callers compare sets of assets regardless of the list's own
        // order.
        codes.sort();
        return codes;
    }
};
