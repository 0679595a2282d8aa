/*
 * Declares the scrolling label with its direction, its property getters and setters, and the
 * callback raised each time the text has left the control. The setters keep the rules between
 * properties: sideways means no wrapping and left alignment; up and down means wrapping and top
 * layout.
 */
#pragma once
#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>

// sdLeft and sdUp make the offset smaller on each tick; sdRight and sdDown make it larger.
enum TScrollDirect { sdLeft, sdRight, sdUp, sdDown };

// A label whose text moves one step per timer tick, leaving at one edge and coming back at the
// opposite one.
class TmhScrollText : public QWidget {
    Q_OBJECT
public:
    using TFrameScrolledEvent = std::function<void(TScrollDirect Direct, int CurPos, bool& Abort)>;

    explicit TmhScrollText(QWidget* parent = nullptr);
    ~TmhScrollText() override;

    bool Active() const { return active_; }
    void SetActive(bool value);
    int Interval() const { return interval_; }
    void SetInterval(int value);
    int Step() const { return step_; }
    void SetStep(int value);
    TScrollDirect ScrollDirection() const { return direction_; }
    void SetScrollDirection(TScrollDirect value);
    QString ScrollText() const { return text_; }
    void SetScrollText(const QString& value);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment value);
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    // It has no setter: SetScrollDirection alone decides it.
    bool WordWrap() const { return wordWrap_; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    // Pixels from the left edge (sideways) or the top edge (up and down) of the contents
    // rectangle.
    int Offset() const { return offset_; }
    int TextWidth() const { return textWidth_; }
    int TextHeight() const { return textHeight_; }
    // Called once the text has left; setting Abort to true keeps the offset where it is and leaves
    // the timer stopped.
    TFrameScrolledEvent OnFrameScrolled;

    // One timer tick; public so that its steps can be driven without waiting for the timer.
    void TimerTick();
    QTimer* Timer() const { return timer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Measure();
    int EstimatedWidth() const;
    int DrawFlags() const;
    QRect TextRect(int offset) const;  // where the text is drawn

    QTimer* timer_;
    // Starts true to match the timer, which the constructor starts.
    bool active_ = true;
    int interval_ = 200;
    int offset_ = 0;
    int step_ = 5;
    QString text_;
    int textWidth_ = 0;
    int textHeight_ = 0;
    TScrollDirect direction_ = sdLeft;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TTextLayout layout_ = tlCenter;
    bool wordWrap_ = false;
    QColor color_ = QColor(0, 128, 0);
    bool transparent_ = false;
    QMetaObject::Connection tickConnection_;
};
