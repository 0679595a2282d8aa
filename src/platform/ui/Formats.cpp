/*
 * Formats a date-time with a Delphi pattern by reading the pattern in runs of one repeated letter
 * and replacing each run with the matching padded number.
 */
#include "Formats.h"

namespace Formats {

QString DateTime(const QDateTime& value, const QString& delphiPattern)
{
    QString out;
    // Compared in lower case, so "YYYY" equals "yyyy"; literal text is copied from the original
    // pattern and keeps its case.
    const QString p = delphiPattern.toLower();
    for (int i = 0; i < p.size();) {
        // Counts how often c repeats from i; each run is handled whole.
        auto run = [&](QChar c) {
            int n = 0;
            while (i + n < p.size() && p[i + n] == c) ++n;
            return n;
        };
        const QChar c = p[i];
        const int n = run(c);
        const QDate d = value.date();
        const QTime t = value.time();
        if (c == u'y') {
            // One or two "y" give a two-digit year (2024 → "24"); three or more give four digits.
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, u'0') : QString::number(d.year()).rightJustified(4, u'0');
        } else if (c == u'm') {
            // "m" is always the month, never the minutes, which use "n", as in "yyyymmddhhnnss";
            // two or more letters pad to two digits.
            out += n >= 2 ? QString::number(d.month()).rightJustified(2, u'0') : QString::number(d.month());
        } else if (c == u'd') {
            out += n >= 2 ? QString::number(d.day()).rightJustified(2, u'0') : QString::number(d.day());
        } else if (c == u'h') {
            out += n >= 2 ? QString::number(t.hour()).rightJustified(2, u'0') : QString::number(t.hour());
        } else if (c == u'n') {
            out += n >= 2 ? QString::number(t.minute()).rightJustified(2, u'0') : QString::number(t.minute());
        } else if (c == u's') {
            out += n >= 2 ? QString::number(t.second()).rightJustified(2, u'0') : QString::number(t.second());
        } else {
            // Any other character, such as "-" or "年", is copied as it stands.
            out += delphiPattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

}  // namespace Formats
