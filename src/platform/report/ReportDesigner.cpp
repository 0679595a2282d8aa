/*
 * Runs the designer dialog over model_, a working copy of the report's template, with the
 * selection held in band_ and object_ (-1 for none). Every edit changes model_, marks the dialog
 * modified, redraws the canvas from model_ and refreshes the property panel for the current
 * selection. The canvas, the property panel and the name list call back through callbacks and
 * signals, each wrapped in Guarded. Toolbar actions rebuild the canvas at once, while edits
 * arriving from the canvas or the panel rebuild it on the next pass of the event loop. Only SaveTo
 * hands model_ to report_; a preview receives it through a separate Report object.
 */
#include "ReportDesigner.h"
#include "DesignObjectItem.h"
#include "DesignScene.h"
#include "PageSetupEditor.h"
#include "PropertyPanel.h"
#include "Report.h"
#include "ReportError.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompts.h"
#include <QApplication>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Offered in the name list after the data set's fields and the template's variables; a double
// click inserts one in brackets, like any other name.
const QStringList kBuiltIns = {QStringLiteral("PAGE#"), QStringLiteral("TOTALPAGES"), QStringLiteral("DATE"),
                               QStringLiteral("TIME"), QStringLiteral("LINE#"), QStringLiteral("COUNT()")};

// Places are kept to a tenth of a millimetre.
double Tenth(double mm) { return std::round(mm * 10.0) / 10.0; }

// Builds the default object for an insertion, placed at the band's top-left corner; the band
// height and the printable width set its size.
ReportObject NewObject(ObjectType type, double bandHeight, double width)
{
    ReportObject o;
    o.type = type;
    // Texts, rectangles and bar codes start from the band's height kept within 1..6 mm: an 8 mm
    // band gives 6 and a 4 mm band gives 4.
    const double h = std::clamp(bandHeight, 1.0, 6.0);
    switch (type) {
    case ObjectType::Text: o.rect = QRectF(0, 0, 30, h); o.text = QStringLiteral("文本"); break;
    // A line is flat and 50 mm long, or as long as the printable width when that is shorter.
    case ObjectType::Line: o.rect = QRectF(0, 0, std::min(width, 50.0), 0); break;
    case ObjectType::Rectangle: o.rect = QRectF(0, 0, 30, h); break;
    // A bar code takes the band's height up to 15 mm but never less than the clamped height: a 20
    // mm band gives 15, and a 0.5 mm band gives 1.
    case ObjectType::BarCode: o.rect = QRectF(0, 0, 40, std::max(h, std::min(bandHeight, 15.0))); o.text = QStringLiteral("[zcCode]"); break;
    }
    return o;
}

}  // namespace

// The template is copied into model_ before anything is built. The name list and the canvas are
// then filled from it with no selection, so the panel starts empty.
ReportDesigner::ReportDesigner(Report& report, QWidget* parent) : QDialog(parent), report_(report), model_(report.Template())
{
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    BuildUi();
    FillNames();
    Rebuild();
    ShowSelection();
    resize(1100, 760);
}

ReportDesigner::~ReportDesigner()
{
    // Destroying the scene's items changes its selection: nothing may reach this half-destroyed
    // window any more.
    if (scene_) scene_->disconnect(this);
}

// Adds a text-under-icon tool button with the given object name to the bar. When the theme has no
// icon of that name, the style's generic file icon is used.
QToolButton* ReportDesigner::AddButton(QHBoxLayout* bar, const char* name, const QString& text, const QString& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setIcon(QIcon::fromTheme(icon, QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void ReportDesigner::BuildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    GuardedConnect(AddButton(bar, "btnSave", QStringLiteral("保存"), QStringLiteral("document-save")), &QToolButton::clicked, this, [this](bool) { Save(); });
    GuardedConnect(AddButton(bar, "btnSaveAs", QStringLiteral("另存为"), QStringLiteral("document-save-as")), &QToolButton::clicked, this, [this](bool) { SaveAs(); });
    GuardedConnect(AddButton(bar, "btnPageSetup", QStringLiteral("页面设置"), QStringLiteral("document-page-setup")), &QToolButton::clicked, this, &ReportDesigner::PageSetupClick);
    GuardedConnect(AddButton(bar, "btnPreview", QStringLiteral("预览"), QStringLiteral("document-print-preview")), &QToolButton::clicked, this, &ReportDesigner::PreviewClick);
    bar->addSpacing(12);
    // Each add button takes its icon from the same position in icons, so the two arrays must stay
    // in step.
    const std::pair<const char*, ObjectType> adds[] = {
        {"btnAddText", ObjectType::Text}, {"btnAddLine", ObjectType::Line}, {"btnAddRect", ObjectType::Rectangle}, {"btnAddBarcode", ObjectType::BarCode}};
    const char* icons[] = {"insert-text", "draw-line", "draw-rectangle", "view-barcode"};
    for (size_t i = 0; i < std::size(adds); ++i) {
        const ObjectType type = adds[i].second;
        GuardedConnect(AddButton(bar, adds[i].first, ReportNames::ObjectCaption(type), QLatin1String(icons[i])), &QToolButton::clicked, this,
                       [this, type](bool) { AddObject(type); });
    }
    GuardedConnect(AddButton(bar, "btnDelete", QStringLiteral("删除对象"), QStringLiteral("edit-delete")), &QToolButton::clicked, this, &ReportDesigner::DeleteSelected);
    bar->addSpacing(12);
    QToolButton* addBand = AddButton(bar, "btnAddBand", QStringLiteral("添加栏目"), QStringLiteral("list-add"));
    auto* bandMenu = new QMenu(addBand);
    for (BandKind kind : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::GroupHeader, BandKind::MasterData,
                          BandKind::GroupFooter, BandKind::ReportSummary, BandKind::PageFooter})
        bandMenu->addAction(ReportNames::BandCaption(kind), this, [this, kind] { Guarded([&] { AddBand(kind); }); });
    addBand->setMenu(bandMenu);
    addBand->setPopupMode(QToolButton::InstantPopup);
    // With no band selected, band_ is -1 and RemoveBand ignores it.
    GuardedConnect(AddButton(bar, "btnRemoveBand", QStringLiteral("删除栏目"), QStringLiteral("list-remove")), &QToolButton::clicked, this, [this](bool) { RemoveBand(band_); });
    bar->addStretch();
    GuardedConnect(AddButton(bar, "btnClose", QStringLiteral("关闭"), QStringLiteral("window-close")), &QToolButton::clicked, this, &ReportDesigner::reject);

    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter, 1);
    view_ = new QGraphicsView(splitter);
    view_->setObjectName(QStringLiteral("viewCanvas"));
    view_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_->setRenderHint(QPainter::TextAntialiasing);
    // The scene's scale is screen units per millimetre, taken from the view's logical DPI: 96 dpi
    // gives about 3.78. TakeDroppedObjects divides by the same factor to get millimetres back.
    scene_ = new DesignScene(view_->logicalDpiX() / 25.4, this);
    view_->setScene(scene_);
    scene_->onObjectsDropped = [this] { Guarded([this] { TakeDroppedObjects(); }); };
    scene_->onBandClicked = [this](int band) { Guarded([&] { SelectBand(band); }); };
    // Follows a canvas click only when exactly one object is selected and it differs from the
    // current selection. Multiple or empty selections leave band_ and object_ as they are.
    // Selection changes made by SelectObject and Rebuild themselves are signal-blocked, so this
    // does not loop.
    connect(scene_, &QGraphicsScene::selectionChanged, this, [this] {
        const auto selected = scene_->SelectedObjects();
        if (selected.size() == 1 && (selected[0]->Band() != band_ || selected[0]->Index() != object_))
            Guarded([&] { SelectObject(selected[0]->Band(), selected[0]->Index()); });
    });

    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(side);
    scroll->setWidgetResizable(true);
    panel_ = new PropertyPanel;
    scroll->setWidget(panel_);
    sideLayout->addWidget(scroll, 3);
    connect(panel_, &PropertyPanel::ObjectChanged, this, [this](const ReportObject& o) { Guarded([&] { SetObject(o); }); });
    connect(panel_, &PropertyPanel::BandChanged, this, [this](const ReportBand& b) { Guarded([&] { SetBand(b); }); });
    sideLayout->addWidget(new QLabel(QStringLiteral("字段与变量（双击插入）"), side));
    names_ = new QListWidget(side);
    names_->setObjectName(QStringLiteral("lstNames"));
    sideLayout->addWidget(names_, 2);
    connect(names_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Guarded([&] { NameActivated(item); }); });
    auto* addVariable = new QPushButton(QStringLiteral("添加变量..."), side);
    addVariable->setObjectName(QStringLiteral("btnAddVariable"));
    GuardedConnect(addVariable, &QPushButton::clicked, this, &ReportDesigner::AddVariableClick);
    sideLayout->addWidget(addVariable);
    splitter->addWidget(view_);
    splitter->addWidget(side);
    side->setMinimumWidth(340);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The shortcut is scoped to the view and its children, so pressing Delete inside the property
    // fields or the name list does not delete the selected object.
    auto* remove = new QShortcut(QKeySequence::Delete, view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    GuardedConnect(remove, &QShortcut::activated, this, &ReportDesigner::DeleteSelected);
}

// ---- canvas

void ReportDesigner::Rebuild()
{
    // Clearing the flag lets a direct call cancel a deferred rebuild that is still pending.
    rebuildPending_ = false;
    // Building replaces and reselects items; without the blocker those changes would come back
    // through selectionChanged.
    const QSignalBlocker blocker(scene_);
    scene_->Build(model_, band_, object_);
}

// The canvas is rebuilt after the event that changed it (a drag ends inside an item's own handler).
void ReportDesigner::ScheduleRebuild()
{
    // Several changes in one event share one rebuild. The deferred call runs only if no direct
    // Rebuild has come first.
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (rebuildPending_) Rebuild();
    });
}

void ReportDesigner::ShowSelection()
{
    // An object selection takes precedence over its band. band_ and object_ are used as indices
    // without checks, so callers must keep them in range.
    if (band_ >= 0 && object_ >= 0) panel_->ShowObject(model_.bands[size_t(band_)].objects[size_t(object_)]);
    else if (band_ >= 0) panel_->ShowBand(model_.bands[size_t(band_)]);
    else panel_->ShowNothing();
}

void ReportDesigner::Changed()
{
    // reject asks about unsaved changes while this flag is set, and the title shows an asterisk
    // until SaveTo succeeds.
    modified_ = true;
    setWindowTitle(QStringLiteral("报表设计 - %1 *").arg(QFileInfo(report_.FileName()).fileName()));
}

void ReportDesigner::SelectObject(int band, int object)
{
    // An out-of-range object falls back to selecting the band alone; SelectBand turns an
    // out-of-range band into no selection.
    if (band < 0 || band >= int(model_.bands.size()) || object < 0 || object >= int(model_.bands[size_t(band)].objects.size()))
        return SelectBand(band);
    band_ = band;
    object_ = object;
    {
        // Blocked so that setting the canvas selection does not call back into SelectObject
        // through selectionChanged.
        const QSignalBlocker blocker(scene_);
        scene_->clearSelection();
        if (DesignObjectItem* item = scene_->ObjectItem(band, object)) item->setSelected(true);
    }
    ShowSelection();
}

void ReportDesigner::SelectBand(int band)
{
    // Any out-of-range index, such as -1 or the band count, clears the selection.
    band_ = band >= 0 && band < int(model_.bands.size()) ? band : -1;
    object_ = -1;
    {
        const QSignalBlocker blocker(scene_);
        scene_->clearSelection();
    }
    ShowSelection();
}

void ReportDesigner::TakeDroppedObjects()
{
    const double k = scene_->UnitsPerMm();
    struct Move {
        int band, index;
        QRectF scene;
    };
    std::vector<Move> moves;
    // Takes every selected item, whether or not it moved; an unmoved item only has its rectangle
    // rounded again.
    for (DesignObjectItem* item : scene_->SelectedObjects()) moves.push_back({item->Band(), item->Index(), item->SceneRect()});
    // Later objects first, so that taking one out of its band keeps the others' indices.
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return std::tie(a.band, a.index) > std::tie(b.band, b.index); });
    int selectBand = band_, selectObject = object_;
    for (const Move& m : moves) {
        // The band under the item's top edge receives it. An item dropped where no band lies is
        // skipped and stays unchanged in model_, so the rebuild puts it back.
        const int target = scene_->BandAt(m.scene.top());
        if (target < 0) continue;
        const QRectF area = scene_->BandArea(target);
        ReportObject o = model_.bands[size_t(m.band)].objects[size_t(m.index)];
        // Scene units become millimetres relative to the target band's area, rounded to a tenth.
        // At 3.78 units per mm, an item 113.4 units right of the band's left edge lands at x 30.0.
        // A top edge above the band is held at 0.
        o.rect = QRectF(Tenth((m.scene.left() - area.left()) / k), Tenth(std::max(0.0, m.scene.top() - area.top()) / k),
                        Tenth(m.scene.width() / k), Tenth(m.scene.height() / k));
        // Within its own band an object keeps its index. A move to another band appends the object
        // there; because moves run from the highest band and index down, the erase never shifts an
        // object still to be taken.
        if (target == m.band) {
            model_.bands[size_t(m.band)].objects[size_t(m.index)] = o;
            selectBand = m.band;
            selectObject = m.index;
        } else {
            auto& from = model_.bands[size_t(m.band)].objects;
            from.erase(from.begin() + m.index);
            model_.bands[size_t(target)].objects.push_back(o);
            selectBand = target;
            selectObject = int(model_.bands[size_t(target)].objects.size()) - 1;
        }
    }
    // The selection ends on the last object processed, which is the one with the lowest band and
    // index. If every item was skipped, the old selection stays.
    band_ = selectBand;
    object_ = selectObject;
    Changed();
    ShowSelection();
    ScheduleRebuild();
}

// ---- editing

int ReportDesigner::AddObject(ObjectType type)
{
    // With no band selected, the loop leaves band at the last master data band. Failing that, the
    // first band is used; an empty template first gets a new master data band.
    int band = band_;
    if (band < 0) {
        for (size_t i = 0; i < model_.bands.size(); ++i)
            if (model_.bands[i].kind == BandKind::MasterData) band = int(i);
    }
    if (band < 0 && !model_.bands.empty()) band = 0;
    if (band < 0) band = AddBand(BandKind::MasterData);
    ReportBand& target = model_.bands[size_t(band)];
    // The printable width caps the length of a new line.
    target.objects.push_back(NewObject(type, target.height, model_.page.PrintableRect().width()));
    band_ = band;
    object_ = int(target.objects.size()) - 1;
    Changed();
    Rebuild();
    ShowSelection();
    return object_;
}

void ReportDesigner::DeleteSelected()
{
    // Needs an object selection. After the delete, that object's band stays selected.
    if (band_ < 0 || object_ < 0) return;
    auto& objects = model_.bands[size_t(band_)].objects;
    objects.erase(objects.begin() + object_);
    object_ = -1;
    Changed();
    Rebuild();
    ShowSelection();
}

// Equal properties are ignored, so a re-emitted unchanged value does not mark the report modified.
// The panel is not refreshed here; SetObjectRect and SetObjectText refresh it themselves.
void ReportDesigner::SetObject(const ReportObject& object)
{
    if (band_ < 0 || object_ < 0) return;
    ReportObject& target = model_.bands[size_t(band_)].objects[size_t(object_)];
    if (target == object) return;
    target = object;
    Changed();
    ScheduleRebuild();
}

void ReportDesigner::SetObjectRect(const QRectF& mm)
{
    if (band_ < 0 || object_ < 0) return;
    // Changes a copy and routes it through SetObject, so the equality check and the modified flag
    // apply. The panel is then refreshed to show the new place and size.
    ReportObject o = model_.bands[size_t(band_)].objects[size_t(object_)];
    o.rect = mm;
    SetObject(o);
    ShowSelection();
}

void ReportDesigner::SetObjectText(const QString& text)
{
    if (band_ < 0 || object_ < 0) return;
    // Like SetObjectRect, but for the text.
    ReportObject o = model_.bands[size_t(band_)].objects[size_t(object_)];
    o.text = text;
    SetObject(o);
    ShowSelection();
}

void ReportDesigner::InsertName(const QString& name)
{
    // Needs a selected object. The bracketed name goes to the property panel and is not written
    // into model_ here.
    if (band_ < 0 || object_ < 0) return;
    panel_->InsertText(QStringLiteral("[%1]").arg(name));
}

int ReportDesigner::AddBand(BandKind kind)
{
    ReportBand band;
    band.kind = kind;
    // Master data and column header bands start 7 mm high; every other kind starts 10 mm high. The
    // template's AddBand decides where the band goes, and the index it returns becomes the
    // selection.
    band.height = kind == BandKind::MasterData || kind == BandKind::ColumnHeader ? 7 : 10;
    const int index = model_.AddBand(band);
    band_ = index;
    object_ = -1;
    Changed();
    Rebuild();
    ShowSelection();
    return index;
}

void ReportDesigner::RemoveBand(int band)
{
    // Indices out of range are ignored. The band's objects are removed with it, and the selection
    // is cleared.
    if (band < 0 || band >= int(model_.bands.size())) return;
    model_.bands.erase(model_.bands.begin() + band);
    band_ = -1;
    object_ = -1;
    Changed();
    Rebuild();
    ShowSelection();
}

void ReportDesigner::SetBand(const ReportBand& properties)
{
    // Only these four properties are taken, so the band's kind and its objects are never replaced
    // from the panel. Unlike SetObject, any call marks the template modified.
    if (band_ < 0) return;
    ReportBand& band = model_.bands[size_t(band_)];
    band.height = properties.height;
    band.condition = properties.condition;
    band.newPage = properties.newPage;
    band.stretch = properties.stretch;
    Changed();
    ScheduleRebuild();
}

void ReportDesigner::SetPageSetup(const PageSetup& page)
{
    // An unchanged page setup does nothing. A change rebuilds the canvas at once.
    if (model_.page == page) return;
    model_.page = page;
    Changed();
    Rebuild();
}

void ReportDesigner::PageSetupClick()
{
    // The editor works on a copy; only an accepted edit reaches SetPageSetup.
    PageSetup page = model_.page;
    if (PageSetupEditor::Edit(page, this)) SetPageSetup(page);
}

void ReportDesigner::PreviewClick()
{
    // The current, possibly unsaved template goes to a separate Report object rather than to
    // report_, so report_'s template changes only when saving.
    Report preview = report_;
    preview.SetTemplate(model_);
    preview.ShowPreview(this);
}

// ---- names

QStringList ReportDesigner::Names() const
{
    QStringList names;
    // Field names come first, and only while the report has an active data set. Template variables
    // follow, then the built-ins. Duplicates are not removed.
    if (const Query* data = report_.DataSet(); data && data->Active())
        for (int i = 0; i < data->FieldCount(); ++i) names << data->FieldName(i);
    for (const TemplateVariable& v : model_.variables) names << v.name;
    names << kBuiltIns;
    return names;
}

void ReportDesigner::FillNames()
{
    names_->clear();
    const Query* data = report_.DataSet();
    for (const QString& name : Names()) {
        auto* item = new QListWidgetItem(name, names_);
        // Names that are fields of the active data set get the field's display label as a tooltip;
        // variables and built-ins get none.
        const int field = data && data->Active() ? data->FindField(name) : -1;
        if (field >= 0) item->setToolTip(data->DisplayLabel(field));
    }
}

void ReportDesigner::NameActivated(QListWidgetItem* item)
{
    if (item) InsertName(item->text());
}

void ReportDesigner::AddVariable(const QString& name)
{
    // Leading and trailing blanks are dropped. An empty name adds nothing, and so does a name
    // matching an existing variable apart from case (" Total " after "total"). A new variable
    // starts with an empty second member, and the name list is refilled.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return;
    for (const TemplateVariable& v : model_.variables)
        if (v.name.compare(trimmed, Qt::CaseInsensitive) == 0) return;
    model_.variables.push_back({trimmed, QString()});
    Changed();
    FillNames();
}

void ReportDesigner::AddVariableClick()
{
    QString name;
    // A cancelled prompt adds nothing.
    if (CurrentPrompts().InputText(QStringLiteral("添加变量"), QStringLiteral("变量名："), name)) AddVariable(name);
}

// ---- saving and closing

bool ReportDesigner::SaveTo(const QString& path)
{
    // The template is handed to the report before writing, so the report holds the edits even when
    // writing fails. A ReportError is shown and leaves modified_ set, so closing still asks.
    try {
        report_.SetTemplate(model_);
        report_.SaveToFile(path);
    } catch (const ReportError& e) {
        CurrentPrompts().Message(QStringLiteral("提示"), e.message(), Prompts::Error, Prompts::Ok);
        return false;
    }
    // Once any save has succeeded, savedOnce_ stays true for the life of the dialog; the title
    // drops its asterisk.
    modified_ = false;
    savedOnce_ = true;
    setWindowTitle(QStringLiteral("报表设计 - %1").arg(QFileInfo(report_.FileName()).fileName()));
    return true;
}

bool ReportDesigner::Save()
{
    // A report without a file name is saved under a name chosen by the user.
    if (report_.FileName().isEmpty()) return SaveAs();
    return SaveTo(report_.FileName());
}

bool ReportDesigner::SaveAs()
{
    const QString path = CurrentPrompts().SaveFileName(QStringLiteral("报表另存为"), report_.FileName(),
                                                       QStringLiteral("报表模板 (*.rmf)"), QStringLiteral("rmf"));
    // An empty path counts as cancelled and returns false without writing.
    return !path.isEmpty() && SaveTo(path);
}

void ReportDesigner::reject()
{
    // Cancel keeps the dialog open, and so does Yes followed by a failed or cancelled save. No
    // closes without saving.
    if (modified_) {
        const Prompts::Button answer = CurrentPrompts().Message(QStringLiteral("提示"), QStringLiteral("报表已修改，是否保存？"), Prompts::Question,
                                                                Prompts::Yes | Prompts::No | Prompts::Cancel);
        if (answer == Prompts::Cancel) return;
        if (answer == Prompts::Yes && !Save()) return;
    }
    QDialog::reject();
}
