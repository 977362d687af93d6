/*
 * Cuts and compares stored text through views of the caller's bytes; trimmed and
 * withoutOuterQuotes return parts of their argument and copy nothing, so those bytes must outlive
 * the result.
 */
#include "store/byte_text.h"

#include "store/line_scanner.h"

#include <algorithm>

namespace kelvarin {

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // In a text of blanks alone, begin runs up to end here, the second loop stops at once and the
    // result is empty.
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView withoutOuterQuotes(QByteArrayView value) {
    // The size test keeps a lone quote, which is its own front and back, from counting as a pair.
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compared from the end: the names of a file mostly share their beginnings
// (project1, project2, ...), so a mismatch shows soonest there.
bool equalsAsciiIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && std::equal(a.rbegin(), a.rend(), b.rbegin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

qsizetype endOfLine(QByteArrayView text, qsizetype at) {
    LineScanner lines(text, at);
    LineSpan line;
    lines.next(line);
    return line.end;
}

QString shownText(QByteArrayView stored) {
    // Cut after decoding, so the limit counts UTF-16 units and not stored bytes.
    return QString::fromLocal8Bit(stored).left(maxIniValueLength);
}

} // namespace kelvarin
