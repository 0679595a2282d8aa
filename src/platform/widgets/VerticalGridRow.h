#pragma once
#include <QList>
#include <QObject>
#include <QString>

class VerticalGrid;

// A row of a vertical grid: a name (what the layout file and the forms know it by), a caption,
// an optional image of the shared small image list and the rows nested under it. Rows are made
// and owned by their grid (VerticalGrid::Add...Row).
class VerticalGridRow : public QObject {
    Q_OBJECT
public:
    ~VerticalGridRow() override;

    virtual bool IsCategory() const { return false; }

    QString Name() const { return objectName(); }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    int ImageIndex() const { return image_; }  // -1: no image
    void SetImageIndex(int index);
    // A hidden row hides the rows under it too.
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // A collapsed row keeps the rows under it out of sight.
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);

    VerticalGridRow* ParentRow() const { return parentRow_; }
    const QList<VerticalGridRow*>& Children() const { return children_; }
    int Level() const;  // 0 for a top-level row

signals:
    // Something the grid shows has changed: caption, image, visibility or expansion.
    void Changed();

protected:
    VerticalGridRow(const QString& name, const QString& caption, QObject* owner);

private:
    friend class VerticalGrid;
    QString caption_;
    int image_ = -1;
    bool visible_ = true;
    bool expanded_ = true;
    VerticalGridRow* parentRow_ = nullptr;
    QList<VerticalGridRow*> children_;
};
