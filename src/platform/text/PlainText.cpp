#include "PlainText.h"

namespace PlainText {

QString TrimControls(const QString& text)
{
    int begin = 0, end = int(text.size());
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

}  // namespace PlainText
