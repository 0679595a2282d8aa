#pragma once
#include <QTreeWidget>
#include <functional>

// A tree list with named columns (some hidden), node images from the shared small image list
// and node texts addressed by column name.
class TreeList : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeList(QWidget* parent = nullptr);

    int AddColumn(const QString& name, const QString& caption, bool visible = true);
    int ColumnByName(const QString& name) const;  // -1 when there is none
    QString ColumnName(int column) const;

    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent = nullptr);
    void SetNodeText(QTreeWidgetItem* node, const QString& columnName, const QString& text);
    QString NodeText(const QTreeWidgetItem* node, const QString& columnName) const;
    static int Level(const QTreeWidgetItem* node);

    // Chooses each node's image index when it is added; nodes keep it.
    void SetNodeImageProvider(std::function<int(QTreeWidgetItem*)> provider) { imageProvider_ = std::move(provider); }
    void ApplyNodeImage(QTreeWidgetItem* node);
    static int NodeImage(const QTreeWidgetItem* node);  // the index given to the node, -1 for none

    // Lines between the cells, in the colour of the button face's dark shade.
    void SetGridLines(bool on);
    bool GridLines() const { return gridLines_; }

    void BeginUpdate();
    void EndUpdate();
    void ClearNodes();
    void BestFit();
    int NodeCount() const { return topLevelItemCount(); }

protected:
    // Taking the keyboard focus focuses no node: a node is focused by the user or the program,
    // so a list that follows the focused node stays empty until then.
    void focusInEvent(QFocusEvent* event) override;

private:
    QStringList names_;
    std::function<int(QTreeWidgetItem*)> imageProvider_;
    int updating_ = 0;
    bool gridLines_ = false;
};
