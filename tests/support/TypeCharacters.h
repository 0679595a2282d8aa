#pragma once
#include <QString>
#include <QTest>

// Types `text` into `widget` one key per character, as a keyboard or an input method sends a
// character outside the basic plane (𠮷): one key event carrying both UTF-16 halves.
// (QTest::keyClicks sends each half as a key of its own.)
inline void TypeCharacters(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}
