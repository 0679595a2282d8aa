/*
 * Implements the base query form. The constructor builds the toolbar from the shared images and
 * wires export, clear, close and Enter in the filter grid; "查询" is left for the descendant to
 * connect. Descendants build their WHERE text row by row with AddCondition, declare columns with
 * AddResultColumn and then SetUpResultGrid, and run OpenResult, which checks that every declared
 * field is present. Escape is swallowed, so the form closes only through its button.
 */
#include "uBaseBrowerForm.h"
#include "ui_uBaseBrowerForm.h"
#include "uDM.h"
#include "uExportWait.h"
#include "u_PubUtils.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/VerticalGrid.h"
#include "platform/widgets/VerticalGridEditorRow.h"
#include "platform/text/PlainText.h"
#include <QKeyEvent>
#include <QLocale>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <stdexcept>

namespace {

// Turns a key event into the character vgWhereKeyPress expects: both Enter keys become 13, and a
// key without text gives a null character.
QChar KeyChar(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return QChar(13);
    return event->text().isEmpty() ? QChar() : event->text().at(0);
}

// Keeps the text unchanged apart from doubling single quotes: " O'Neil " becomes "' O''Neil '",
// blanks included.
QString QuotedAsTyped(QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; }

// The number is parsed after PlainText::TrimControls. A value that does not parse throws
// runtime_error with the message, and AddCondition passes it on to the search.
QString IntegerText(const QString& text)
{
    bool ok = false;
    const qlonglong number = PlainText::TrimControls(text).toLongLong(&ok);
    if (!ok) throw std::runtime_error(QStringLiteral("'%1' 不是有效的整数").arg(text).toStdString());
    return SqlText::Integer(number);
}

}  // namespace

TBaseBrowerForm::TBaseBrowerForm(QWidget* parent)
    : TBaseForm(parent), QryMain(&DM->AdoConn), ui(std::make_unique<Ui::TBaseBrowerForm>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    dxBarManager1Bar1 = ui->dxBarManager1Bar1;
    dxbbSearch = AddBarButton(QStringLiteral("dxbbSearch"), QStringLiteral("查询"), 70);
    dxbbClear = AddBarButton(QStringLiteral("dxbbClear"), QStringLiteral("清除"), 13);
    dxbbDelete = AddBarButton(QStringLiteral("dxbbDelete"), QStringLiteral("删除"), 12);
    dxbbImport = AddBarButton(QStringLiteral("dxbbImport"), QStringLiteral("导出"), 14);
    dxbbPrint = AddBarButton(QStringLiteral("dxbbPrint"), QStringLiteral("打印"), 43);
    dxBarManager1Bar1->addSeparator();
    dxbbClose = AddBarButton(QStringLiteral("dxbbClose"), QStringLiteral("关闭"), 17);

    vgWhere = ui->vgWhere;
    cxSplitter1 = ui->cxSplitter1;
    cxGrid1 = ui->cxGrid1;
    tvMain = cxGrid1;
    // The grid reads from QryMain, so opening QryMain fills the result.
    tvMain->SetQuery(&QryMain);
    // The filter grid keeps its height (four rows) when the form grows; the result takes the rest.
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);

    GuardedConnect(dxbbImport, &QToolButton::clicked, this, [this] { dxbbImportClick(dxbbImport); });
    GuardedConnect(dxbbClear, &QToolButton::clicked, this, [this] { dxbbClearClick(dxbbClear); });
    GuardedConnect(dxbbClose, &QToolButton::clicked, this, [this] { dxbbCloseClick(dxbbClose); });
    // Enter in the filter grid arrives as KeyPressed and is mapped to character 13 before
    // vgWhereKeyPress sees it.
    GuardedConnect(vgWhere, &VerticalGrid::KeyPressed, this, [this](QKeyEvent* event) {
        QChar key = KeyChar(event);
        vgWhereKeyPress(vgWhere, key);
    });
}

TBaseBrowerForm::~TBaseBrowerForm() = default;

QToolButton* TBaseBrowerForm::AddBarButton(const QString& name, const QString& caption, int image)
{
    QAction* action = dxBarManager1Bar1->addAction(ImageLists::Common(image), caption);
    action->setToolTip(caption);
    // The bar's own button for the action is named, so that it can be found by its object name.
    auto* button = qobject_cast<QToolButton*>(dxBarManager1Bar1->widgetForAction(action));
    button->setObjectName(name);
    return button;
}

// ---- the shared handlers

void TBaseBrowerForm::dxbbImportClick(QObject*)
{
    AskAndExportGrid(*cxGrid1, QStringLiteral("导出"), this);
}

void TBaseBrowerForm::dxbbClearClick(QObject*)
{
    // Only editor rows carry a value; other rows are passed over.
    for (VerticalGridRow* row : vgWhere->Rows())
        if (auto* editorRow = qobject_cast<VerticalGridEditorRow*>(row)) editorRow->SetValue(QVariant());
}

void TBaseBrowerForm::dxbbCloseClick(QObject*) { close(); }

void TBaseBrowerForm::vgWhereKeyPress(QObject*, QChar& Key)
{
    if (Key == QChar(13)) dxbbSearch->click();
}

// ---- for the descendants' searches

void TBaseBrowerForm::AddCondition(QString& Where, const VerticalGrid* Grid, const QString& RowName, const QString& Literal,
                                   ValueForm Form)
{
    const VerticalGridEditorRow* row = Grid->EditorRow(RowName);
    // A row name that does not exist throws logic_error instead of silently leaving its condition
    // out.
    if (!row) throw std::logic_error("no filter row " + RowName.toStdString());
    const QString text = row->Text();
    // Literal, together with any joining word it carries, is added only when a value follows it.
    if (PlainText::TrimControls(text).isEmpty()) return;
    switch (Form) {
    case ValueForm::QuotedTrimmed: Where += Literal + SqlText::QuotedTrimmed(text); break;
    case ValueForm::QuotedAsTyped: Where += Literal + QuotedAsTyped(text); break;
    case ValueForm::Integer: Where += Literal + IntegerText(text); break;
    case ValueForm::Date: {
        // A date row supplies a QDate directly; any other value is parsed as text by DateOfText.
        const QDate date = row->Value().metaType().id() == QMetaType::QDate ? row->Value().toDate() : DateOfText(text);
        if (!date.isValid()) throw std::runtime_error(QStringLiteral("'%1' 不是有效的日期").arg(text).toStdString());
        Where += Literal + SqlText::Date(date);
        break;
    }
    }
}

QDate TBaseBrowerForm::DateOfText(const QString& Text)
{
    const QString text = PlainText::TrimControls(Text);
    // The formats are tried in order and the first valid date wins: "2024.3.5" fails the first two
    // and matches the third. The user's short format is tried last.
    const QStringList formats = {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy.M.d"),
                                 QStringLiteral("yyyyMMdd"), QLocale().dateFormat(QLocale::ShortFormat)};
    for (const QString& format : formats) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid()) return date;
    }
    return {};
}

void TBaseBrowerForm::AddResultColumn(const QString& FieldName, const QString& Caption, bool Visible)
{
    // Dots are dropped from the object name: field "a.ID" gives column "tvMainaID".
    tvMain->AddColumn(QStringLiteral("tvMain") + QString(FieldName).remove(u'.'), FieldName, Caption, Visible);
    resultFields_ << FieldName;
}

void TBaseBrowerForm::SetUpResultGrid(const QString& CountField)
{
    const QString column = QStringLiteral("tvMain") + QString(CountField).remove(u'.');
    tvMain->SetSummary(column, SummaryKind::Count, QStringLiteral("共计【0】条记录"));
    tvMain->SetFooterVisible(true);
    tvMain->SetColumnFiltering(false);
    tvMain->SetAutoWidth(true);
    // The count column keeps room for its footer; the other columns share the rest.
    tvMain->SetKeptWidth(column, 120);
}

void TBaseBrowerForm::OpenResult(const QString& SQL)
{
    OpenQuery(QryMain, SQL);
    try {
        // Each declared field is looked up once. A lookup that throws DbError closes QryMain, so
        // the grid shows no partial result, and the error goes on to the caller.
        for (const QString& field : resultFields_) QryMain.FieldByName(field);
    } catch (const DbError&) {
        QryMain.Close();
        throw;
    }
}

void TBaseBrowerForm::keyPressEvent(QKeyEvent* event)
{
    // Escape is accepted here and not passed to the base, so it cannot close the form.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TBaseForm::keyPressEvent(event);
}
