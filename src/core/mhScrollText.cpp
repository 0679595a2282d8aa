/*
 * Draws and animates the scrolling label: each timer tick moves offset_ by the step, and
 * paintEvent draws the text in a rectangle shifted by that offset, clipped to the contents.
 * Measure keeps textWidth_ and textHeight_ current when the text or direction changes, and on
 * resize while wrapping. The tick uses those sizes to tell when the text has fully left one edge.
 * It then calls OnFrameScrolled and restarts the text at the opposite edge, unless the handler set
 * Abort.
 */
#include "mhScrollText.h"
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

TmhScrollText::TmhScrollText(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 255, 255));
    setPalette(p);
    // Only the width is set; the height stays as it is.
    resize(200, height());
    timer_->setInterval(interval_);
    tickConnection_ = connect(timer_, &QTimer::timeout, this, &TmhScrollText::TimerTick);
    timer_->start();
}

TmhScrollText::~TmhScrollText()
{
    delete timer_;
    timer_ = nullptr;
}

void TmhScrollText::SetActive(bool value)
{
    if (value == active_) return;
    active_ = value;
    if (active_) timer_->start();
    else timer_->stop();
}

void TmhScrollText::SetInterval(int value)
{
    if (value == interval_) return;
    interval_ = value;
    timer_->setInterval(value);
}

void TmhScrollText::SetStep(int value)
{
    // The step must stay below the client width: with a 200-pixel client, SetStep(250) is ignored
    // and the old step stays. A step of 0 makes TimerTick do nothing.
    if (value != step_ && value < contentsRect().width()) step_ = value;
}

void TmhScrollText::SetScrollDirection(TScrollDirect value)
{
    if (value == direction_) return;
    direction_ = value;
    // Sideways the text is a single unwrapped, left-aligned line; up and down it wraps and is laid
    // out from the top, since the offset alone gives its vertical place.
    if (direction_ == sdLeft || direction_ == sdRight) {
        wordWrap_ = false;
        SetAlignment(Qt::AlignLeft);
    } else {
        wordWrap_ = true;
        SetLayout(tlTop);
    }
    // Setting the text again measures it for the new wrapping and puts the offset back to 0.
    SetScrollText(text_);
}

void TmhScrollText::SetAlignment(Qt::Alignment value)
{
    if (value == alignment_) return;
    // Sideways any alignment other than left is stored as left; up and down the value is kept.
    alignment_ = (direction_ == sdLeft || direction_ == sdRight) ? Qt::AlignLeft : value;
    update();
}

void TmhScrollText::SetLayout(TTextLayout value)
{
    if (value == layout_) return;
    // A layout is kept only sideways; up and down it is always tlTop.
    layout_ = (direction_ == sdLeft || direction_ == sdRight) ? value : tlTop;
    update();
}

void TmhScrollText::SetColor(const QColor& value)
{
    color_ = value;
    update();
}

void TmhScrollText::SetTransparent(bool value)
{
    transparent_ = value;
    update();
}

void TmhScrollText::SetScrollText(const QString& value)
{
    text_ = value;
    Measure();
    offset_ = 0;
    update();
}

// Worked example with a 12-pixel font: "资产ab" counts 2+2+1+1 = 6, giving 12*6/2 = 36 pixels. With
// several lines the longest one counts; with one line the whole text, breaks included, is counted.
int TmhScrollText::EstimatedWidth() const
{
    // Half the font height per byte of the double-byte text: a Chinese character counts two.
    auto bytes = [](const QString& s) {
        int n = 0;
        for (const QChar c : s) n += c.unicode() < 0x80 ? 1 : 2;
        return n;
    };
    const QStringList lines = text_.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    int longest = 0;
    if (lines.size() <= 1) {
        longest = bytes(text_);
    } else {
        for (const QString& line : lines) longest = std::max(longest, bytes(line));
    }
    // pixelSize() is -1 for a font sized in points, so the metrics height is used then.
    const int fontHeight = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    return fontHeight * longest / 2;
}

// Up and down, the text wraps at the control's width; the height measured is the height drawn
// (TextRect), so the text leaves the control exactly when its last line has.
void TmhScrollText::Measure()
{
    const QRect r = QFontMetrics(font()).boundingRect(TextRect(0), DrawFlags(), text_);
    textWidth_ = text_.isEmpty() ? 0 : r.width();
    textHeight_ = text_.isEmpty() ? 0 : r.height();
    // The width is the larger of the measured and the estimated one, so sideways the text is
    // treated as at least as wide as the estimate.
    textWidth_ = std::max(textWidth_, EstimatedWidth());
}

int TmhScrollText::DrawFlags() const
{
    int flags = int(alignment_) | Qt::TextExpandTabs;
    flags |= layout_ == tlTop ? Qt::AlignTop : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    return flags;
}

// The client rectangle shifted by the offset: sideways the text keeps its own width on one
// line, up and down it keeps the client width and takes its own height.
QRect TmhScrollText::TextRect(int offset) const
{
    QRect r = contentsRect();
    if (direction_ == sdLeft || direction_ == sdRight) {
        r.setLeft(r.left() + offset);
        if (r.width() < textWidth_) r.setWidth(textWidth_);
    } else {
        r.setTop(r.top() + offset);
        if (r.height() < textHeight_) r.setHeight(textHeight_);
    }
    return r;
}

void TmhScrollText::resizeEvent(QResizeEvent*)
{
    if (wordWrap_) Measure();  // the wrapping follows the width
}

void TmhScrollText::TimerTick()
{
    if (step_ == 0) return;
    // The timer is stopped and the tick disconnected for the whole step, so no tick can start
    // again while OnFrameScrolled runs, even if the handler runs an event loop.
    SetActive(false);
    disconnect(tickConnection_);
    bool abort = false;
    auto raise = [&] {
        if (OnFrameScrolled) OnFrameScrolled(direction_, offset_, abort);
    };
    const int width = contentsRect().width();
    const int height = contentsRect().height();
    switch (direction_) {
    case sdLeft:
        offset_ -= step_;
        // Example with textWidth_ 120 and step 5: at offset -125 the text has left, and it
        // restarts at width-1, one pixel inside the right edge.
        if (offset_ < 0 && -offset_ > textWidth_) {
            raise();
            if (!abort) offset_ = width - 1;
        }
        break;
    case sdRight:
        offset_ += step_;
        // The text leaves when its left edge passes the client width; it restarts at 1 -
        // textWidth_, with its right edge one pixel inside the left edge.
        if (offset_ > 0 && offset_ > width) {
            raise();
            if (!abort) offset_ = 1 - textWidth_;
        }
        break;
    case sdUp:
        offset_ -= step_;
        // Up and down follow the same rules as left and right, using textHeight_ and the client
        // height.
        if (offset_ < 0 && -offset_ > textHeight_) {
            raise();
            if (!abort) offset_ = height - 1;
        }
        break;
    case sdDown:
        offset_ += step_;
        if (offset_ > 0 && offset_ > height) {
            raise();
            if (!abort) offset_ = 1 - textHeight_;
        }
        break;
    }
    update();
    // On Abort the timer stays stopped at the current offset; the tick is reconnected anyway, so a
    // later SetActive(true) resumes scrolling.
    if (!abort) SetActive(true);
    tickConnection_ = connect(timer_, &QTimer::timeout, this, &TmhScrollText::TimerTick);
}

void TmhScrollText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // color_ is the background colour; the text itself is drawn with the palette's WindowText.
    if (!transparent_) painter.fillRect(rect(), color_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setClipRect(contentsRect());
    painter.drawText(TextRect(offset_), DrawFlags(), text_);
}
