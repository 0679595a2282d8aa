#pragma once
#include "ReportTemplate.h"
#include <QDialog>

class QGraphicsView;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class DesignScene;
class PropertyPanel;
class Report;

// The modal report designer. It edits a copy of the report's template: the bands stacked on a
// page-sized canvas, objects added, moved (dragged), resized (corner handle or fields), deleted
// and edited in the property fields; field and variable names are inserted from a list. Saving
// writes the file the report was loaded from (or asks for one) and hands the template back to the
// report; closing with unsaved changes asks first.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    const ReportTemplate& Model() const { return model_; }
    bool IsModified() const { return modified_; }
    bool SavedOnce() const { return savedOnce_; }
    int SelectedBand() const { return band_; }
    int SelectedObject() const { return object_; }
    DesignScene* Scene() const { return scene_; }
    QGraphicsView* View() const { return view_; }

    // What the canvas, the property fields and the buttons do.
    void SelectObject(int band, int object);
    void SelectBand(int band);
    int AddObject(ObjectType type);      // into the selected band (else the master data band)
    void DeleteSelected();
    void SetObject(const ReportObject& object);  // the selected object's new properties
    void SetObjectRect(const QRectF& mm);
    void SetObjectText(const QString& text);
    void InsertName(const QString& name);        // "[name]" into the selected object's text
    int AddBand(BandKind kind);
    void RemoveBand(int band);
    void SetBand(const ReportBand& properties);  // height, condition, new page, stretch
    void SetPageSetup(const PageSetup& page);
    void AddVariable(const QString& name);
    // Takes the places and sizes of the dragged objects from the canvas into the template.
    void TakeDroppedObjects();
    QStringList Names() const;  // the names the list offers

    bool Save();    // false when cancelled or failed (the message was shown)
    bool SaveAs();

    void reject() override;  // asks about unsaved changes

private:
    QToolButton* AddButton(QHBoxLayout* bar, const char* name, const QString& text, const QString& icon);
    void BuildUi();
    void Rebuild();
    void ScheduleRebuild();
    void ShowSelection();
    void FillNames();
    void Changed();
    void NameActivated(QListWidgetItem* item);
    void PageSetupClick();
    void PreviewClick();
    void AddVariableClick();
    bool SaveTo(const QString& path);

    Report& report_;
    ReportTemplate model_;
    int band_ = -1;
    int object_ = -1;
    bool modified_ = false;
    bool savedOnce_ = false;
    bool rebuildPending_ = false;

    DesignScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    PropertyPanel* panel_ = nullptr;
    QListWidget* names_ = nullptr;
};
