#include "Guid.h"
#include <QDateTime>
#include <QRandomGenerator>

namespace {

constexpr int GuidLength = 38;

// The braced, dashed, upper-case text of the 128 bits.
void WriteGuid(quint64 high, quint64 low, char* text)
{
    static const char digits[] = "0123456789ABCDEF";
    text[0] = '{';
    text[GuidLength - 1] = '}';
    int pos = 1;
    const auto put = [&](quint64 value) {
        for (int i = 15; i >= 0; --i) {
            if (pos == 9 || pos == 14 || pos == 19 || pos == 24) text[pos++] = '-';
            text[pos++] = digits[(value >> (4 * i)) & 0xF];
        }
    };
    put(high);
    put(low);
}

quint64 Rfc4122Variant(quint64 low) { return (low & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60); }

}  // namespace

// A random (version 4) GUID. The bits come from the application's generator, which is seeded once
// from the system's entropy: a run that writes a GUID per asset would otherwise ask the kernel for
// random bytes a hundred thousand times.
QString NewGuidText()
{
    const quint64 high = (QRandomGenerator::global()->generate64() & ~quint64(0xF000)) | 0x4000;  // version 4
    const quint64 low = Rfc4122Variant(QRandomGenerator::global()->generate64());
    char text[GuidLength];
    WriteGuid(high, low, text);
    return QString::fromLatin1(text, GuidLength);
}

// Within one millisecond a 12-bit counter keeps the order; when it runs out, the time moves on by
// a millisecond of its own, and a clock that goes back is treated as the last time seen.
void WriteOrderedGuid(char* text)
{
    thread_local qint64 lastMs = -1;
    thread_local quint64 counter = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now > lastMs) {
        lastMs = now;
        counter = 0;
    } else if (++counter > 0xFFF) {
        ++lastMs;
        counter = 0;
    }
    const quint64 high = (quint64(lastMs & 0xFFFFFFFFFFFF) << 16) | 0x7000 | counter;  // version 7
    const quint64 low = Rfc4122Variant(QRandomGenerator::global()->generate64());
    WriteGuid(high, low, text);
}

QString NewOrderedGuidText()
{
    char text[GuidLength];
    WriteOrderedGuid(text);
    return QString::fromLatin1(text, GuidLength);
}
