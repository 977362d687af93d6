#pragma once
// Small rules on stored bytes that the INI engine, DOSBox's reading rules
// and the window's view of a value share.

#include <QByteArrayView>
#include <QString>

namespace kelvarin {

// The longest value a read gives; longer stored values are cut.
inline constexpr qsizetype maxIniValueLength = 2047;

// Without the blanks (space, tab) at either end.
QByteArrayView trimmed(QByteArrayView text);
// Without one pair of matching outer quotes ("" or ''), as Kelvarin shows a
// value.
QByteArrayView withoutOuterQuotes(QByteArrayView value);
char asciiLower(char c);
// Equal when ASCII letters are compared without regard to case.
bool equalsAsciiIgnoringCase(QByteArrayView a, QByteArrayView b);
// Where the line that starts at `at` ends, after its line end.
qsizetype endOfLine(QByteArrayView text, qsizetype at);
// A stored value as a read gives it and the window shows it.
QString shownText(QByteArrayView stored);

} // namespace kelvarin
