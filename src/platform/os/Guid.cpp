#include "Guid.h"
#include <QRandomGenerator>

// A random (version 4) GUID. The bits come from the application's generator, which is seeded once
// from the system's entropy: a run that writes a GUID per asset would otherwise ask the kernel for
// random bytes a hundred thousand times.
QString NewGuidText()
{
    quint64 high = QRandomGenerator::global()->generate64();
    quint64 low = QRandomGenerator::global()->generate64();
    high = (high & ~quint64(0xF000)) | 0x4000;                                // version 4
    low = (low & ~(quint64(0xC) << 60)) | (quint64(0x8) << 60);               // RFC 4122 variant
    static const char digits[] = "0123456789ABCDEF";
    char text[38];
    text[0] = '{';
    text[37] = '}';
    int pos = 1;
    const auto put = [&](quint64 value, int nibbles) {
        for (int i = nibbles - 1; i >= 0; --i) {
            if (pos == 9 || pos == 14 || pos == 19 || pos == 24) text[pos++] = '-';
            text[pos++] = digits[(value >> (4 * i)) & 0xF];
        }
    };
    put(high, 16);
    put(low, 16);
    return QString::fromLatin1(text, sizeof text);
}
