/*
 * Checks TmhScrollText, a strip that moves its text by Step pixels on each TimerTick and calls
 * OnFrameScrolled once the text has fully left its area; the offset then wraps to the edge where
 * the text enters. Strip builds a 185-pixel strip stepping 4, whose callback records each call in
 * a Fired and sets the callback's bool out-parameter to the given abort flag. Tests drive
 * TimerTick by hand and read Offset, TextWidth and TextHeight to check the measurement, the wrap
 * in each direction, stopping, step limits and the layout that vertical scrolling forces.
 */
#include "core/mhScrollText.h"
#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace {
// Counts the OnFrameScrolled calls and keeps the direction and position from the last one.
struct Fired {
    int count = 0;
    TScrollDirect direct = sdLeft;
    int pos = 0;
};

// A 185-pixel strip of 12-pixel text scrolling 4 pixels a step.
std::unique_ptr<TmhScrollText> Strip(const QString& text, Fired& fired, bool abort = false)
{
    auto s = std::make_unique<TmhScrollText>();
    s->resize(185, 20);
    s->SetStep(4);
    s->SetScrollText(text);
    // fired is captured by reference, so it must outlive the strip. The abort value is written to
    // the out flag on every call, and true stops the strip.
    s->OnFrameScrolled = [&fired, abort](TScrollDirect d, int pos, bool& a) {
        ++fired.count;
        fired.direct = d;
        fired.pos = pos;
        a = abort;
    };
    return s;
}
}  // namespace

class TestScrollText : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        TmhScrollText s;
        QVERIFY(s.Active());
        QCOMPARE(s.Interval(), 200);
        QCOMPARE(s.Step(), 5);
        QCOMPARE(s.ScrollDirection(), sdLeft);
        QCOMPARE(s.Color(), QColor(0, 128, 0));
        QCOMPARE(s.width(), 200);
        QVERIFY(s.Timer()->isActive());
    }

    // Where the drawn text is narrower than the estimate (half the 12-pixel font height per byte of
    // the longest line, a Chinese character two bytes), the estimate is the width.
    void estimatedWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("estimate");
        QTest::newRow("ten narrow letters") << "iiiiiiiiii" << 60;
        QTest::newRow("a Chinese character counts two") << "i\u4E2D" << 18;
        QTest::newRow("the longest of several lines") << "ii\r\niiiiii\niii" << 36;
        QTest::newRow("empty") << "" << 0;
    }
    void estimatedWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, estimate);
        Fired fired;
        auto s = Strip(text, fired);
        const int drawn = QFontMetrics(s->font()).boundingRect(s->contentsRect(), Qt::TextExpandTabs, text).width();
        // The letters are narrow, so the drawn width stays under the estimate and the estimate
        // must win; the empty row skips this comparison.
        QVERIFY(text.isEmpty() || drawn < estimate);
        QCOMPARE(s->TextWidth(), estimate);
    }

    void drawnWidthWhenWiderThanTheEstimate()
    {
        Fired fired;
        const QString text = QStringLiteral("WWWWWWWWWW");
        auto s = Strip(text, fired);
        const int drawn = QFontMetrics(s->font()).boundingRect(s->contentsRect(), Qt::TextExpandTabs, text).width();
        // Wide W glyphs push the drawn width past the 60-pixel estimate, so TextWidth takes the
        // larger, drawn value.
        QVERIFY(drawn > 60);
        QCOMPARE(s->TextWidth(), drawn);
    }

    void leftWrapsAfterTheTextHasLeft()
    {
        Fired fired;
        auto s = Strip(QStringLiteral("x"), fired);
        // Force the measured width of the example strip.
        s->SetScrollText(QString(10, QChar(0x4E2D)));
        const int width = s->TextWidth();
        int ticks = 0;
        // The tick cap ends the test if the event never fires, instead of looping forever.
        while (fired.count == 0 && ticks < 1000) {
            s->TimerTick();
            ++ticks;
        }
        QCOMPARE(fired.direct, sdLeft);
        // Each tick subtracts 4 from an offset starting at 0, and the event fires at the first
        // multiple of 4 past -width; for width 120 that is -124. The offset then wraps to 184, one
        // pixel inside the strip's right edge.
        QCOMPARE(fired.pos, -((width / 4) + 1) * 4);
        QCOMPARE(s->Offset(), 184);
        QVERIFY(s->Active());
    }

    void rightComesBackAtTheLeftEdge()
    {
        Fired fired;
        auto s = Strip(QStringLiteral("资产"), fired);
        s->SetScrollDirection(sdRight);
        while (fired.count == 0) s->TimerTick();
        // Moving right, the event fires once the position passes the 185-pixel width, and the
        // offset restarts at 1 - TextWidth, with the text just outside the left edge.
        QVERIFY(fired.pos > 185);
        QCOMPARE(s->Offset(), 1 - s->TextWidth());
    }

    void abortStopsTheStrip()
    {
        Fired fired;
        auto s = Strip(QString(), fired, true);
        // Because the callback sets abort, the strip turns inactive and no wrap happens, leaving
        // the offset at -4; after SetActive(true) the next tick fires again.
        s->TimerTick();  // an empty text has left as soon as the offset is negative
        QCOMPARE(fired.count, 1);
        QCOMPARE(fired.pos, -4);
        QVERIFY(!s->Active());
        QCOMPARE(s->Offset(), -4);
        s->SetActive(true);
        s->TimerTick();
        QCOMPARE(fired.count, 2);
    }

    void stepRules()
    {
        Fired fired;
        auto s = Strip(QStringLiteral("资产"), fired);
        // A step as large as the strip's width is refused and the old step of 4 stays. A step of 0
        // is accepted: ticks then neither move the text nor fire.
        s->SetStep(185);
        QCOMPARE(s->Step(), 4);
        s->SetStep(0);
        s->TimerTick();
        QCOMPARE(s->Offset(), 0);
        QCOMPARE(fired.count, 0);
    }

    void verticalDirectionForcesTopLayout()
    {
        Fired fired;
        auto s = Strip(QStringLiteral("资产"), fired);
        s->TimerTick();
        QVERIFY(s->Offset() != 0);
        // Switching to sdUp turns word wrap on, forces tlTop and resets the offset, and SetLayout
        // cannot change it while scrolling vertically. Back on sdLeft, a right alignment is turned
        // into left.
        s->SetScrollDirection(sdUp);
        QVERIFY(s->WordWrap());
        QCOMPARE(s->Layout(), TmhScrollText::tlTop);
        QCOMPARE(s->Offset(), 0);
        s->SetLayout(TmhScrollText::tlCenter);
        QCOMPARE(s->Layout(), TmhScrollText::tlTop);
        s->SetScrollDirection(sdLeft);
        s->SetAlignment(Qt::AlignRight);
        QCOMPARE(s->Alignment(), Qt::Alignment(Qt::AlignLeft));
    }

    // Up and down the text wraps at the control's width, and the height it is given is the
    // height it takes on screen: the last line leaves the control just as the event fires.
    void verticalTextWrapsAndMeasuresWhatIsDrawn()
    {
        Fired fired;
        auto s = Strip(QString(), fired);
        // At 100 pixels wide, the twenty-character text has to wrap onto at least three lines.
        s->resize(100, 120);
        s->SetScrollDirection(sdUp);
        s->SetScrollText(QStringLiteral("欢迎使用固定资产管理系统，祝您工作愉快！"));
        const int line = QFontMetrics(s->font()).height();
        QVERIFY2(s->TextHeight() >= 3 * line, qPrintable(QString::number(s->TextHeight())));

        // Any pixel differing from the default Color counts as drawn text, so lowest is the bottom
        // row of the rendered text, and it must fall inside the last line of TextHeight.
        const QImage image = s->grab().toImage();
        int lowest = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(0, 128, 0)) lowest = y;
        QVERIFY(lowest >= 0);
        QVERIFY2(lowest < s->TextHeight() && lowest >= s->TextHeight() - line,
                 qPrintable(QStringLiteral("drawn to %1, measured %2").arg(lowest).arg(s->TextHeight())));

        while (fired.count == 0) s->TimerTick();
        QCOMPARE(fired.direct, sdUp);
        // Moving up, the event fires within one 4-pixel step after the whole measured height has
        // passed the top; the offset then wraps to 119, one pixel inside the bottom edge.
        QVERIFY(-fired.pos > s->TextHeight() && -fired.pos <= s->TextHeight() + 4);
        QCOMPARE(s->Offset(), 119);
    }
};

QTEST_MAIN(TestScrollText)
#include "tst_scrolltext.moc"
