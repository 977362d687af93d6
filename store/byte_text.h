#pragma once
// Small rules on stored bytes that the INI engine, DOSBox's reading rules,
// the window's view of a value and the printed views of the command line
// share.

#include <QByteArray>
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
// `bytes` safe to print on a terminal: each control character (C0, DEL, and
// C1 as a raw byte or in UTF-8) as "\xNN" per byte, so a file's bytes cannot
// drive the terminal; every other byte unchanged, letters of UTF-8 and of
// 8-bit code pages alike.
QByteArray printableBytes(QByteArrayView bytes);
// `text` as printableBytes() gives its UTF-8 bytes.
QString printableText(const QString& text);

} // namespace kelvarin
