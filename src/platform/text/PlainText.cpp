/*
 * Trims blanks and control characters from both ends, and counts characters so that a surrogate
 * pair is one.
 */
#include "PlainText.h"

namespace PlainText {

QString TrimControls(const QString& text)
{
    int begin = 0, end = int(text.size());
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

qsizetype Characters(QStringView text)
{
    qsizetype pairs = 0;
    // A high surrogate followed by a low one is one pair, and the low one is skipped; "a𠮷" has 3
    // units and 1 pair, so it counts 2.
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i - 1].isHighSurrogate() && text[i].isLowSurrogate()) {
            ++pairs;
            ++i;
        }
    return text.size() - pairs;
}

}  // namespace PlainText
