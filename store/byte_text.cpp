/*
 * Small helpers for text held as raw bytes: trimming, unquoting, comparing, finding a line's end
 * and making bytes fit to show. The first two return views into the caller's bytes, which must
 * outlive the result. For display, printableBytes() walks the input one UTF-8 sequence or single
 * byte at a time and writes control characters as \x escapes; printableText() does the same for a
 * QString by way of UTF-8.
 */
#include "store/byte_text.h"

#include "store/line_scanner.h"

#include <algorithm>

namespace kelvarin {

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    // For text that is all blank, begin has already reached end, so this loop does not run and the
    // result is empty.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView withoutOuterQuotes(QByteArrayView value) {
    // The size check keeps a lone quote from serving as both ends. One pair goes at most, and the
    // two must be alike: "a' stays as it is.
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.sliced(1, value.size() - 2) : value;
}

char asciiLower(char c) {
    // Bytes outside A to Z pass unchanged, whatever the locale, so multibyte text is not damaged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compared from the end: the names of a file mostly share their beginnings
// (project1, project2, ...), so a mismatch shows soonest there.
bool equalsAsciiIgnoringCase(QByteArrayView a, QByteArrayView b) {
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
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
    // The limit applies after decoding, so it counts UTF-16 units, not stored bytes, and cannot
    // split a multibyte sequence.
    return QString::fromLocal8Bit(stored).left(maxIniValueLength);
}

namespace {

bool isControlByte(uchar byte) {
    return byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f);
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when there is none.
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<uchar>(bytes[i]); };
    const uchar lead = byte(at);
    const qsizetype length = lead >= 0xc2 && lead <= 0xdf   ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    const uchar second = byte(at + 1);
    // Some leads narrow the second byte: below a0 after e0, or 90 after f0, the form is overlong;
    // above 9f after ed it is a surrogate, above 8f after f4 it passes U+10FFFF.
    const uchar low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
    const uchar high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
    if (second < low || second > high)
        return 0;
    for (qsizetype i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    return length;
}

void appendEscaped(QByteArray& text, QByteArrayView bytes) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed; the padding
    // gives two digits, so a newline becomes \x0a.
    for (const char byte : bytes)
        text += "\\x" + QByteArray::number(static_cast<uchar>(byte), 16).rightJustified(2, '0');
}

} // namespace

QByteArray printableBytes(QByteArrayView bytes) {
    QByteArray printable;
    printable.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const uchar lead = static_cast<uchar>(bytes[at]);
        const qsizetype sequence = lead >= 0x80 ? utf8SequenceLength(bytes, at) : 0;
        // Zero stands for ASCII or a malformed byte; taking one byte then keeps the loop moving.
        const QByteArrayView character = bytes.sliced(at, std::max<qsizetype>(sequence, 1));
        // A C1 character in UTF-8 is U+0080 to U+009F: C2 80 to C2 9F.
        const bool control = sequence == 0
                                 ? isControlByte(lead)
                                 : lead == 0xc2 && static_cast<uchar>(bytes[at + 1]) <= 0x9f;
        // A two-byte control character is escaped whole: C2 85 becomes \xc2\x85. Malformed bytes
        // from a0 up are copied as they are.
        if (control)
            appendEscaped(printable, character);
        else
            printable += character;
        at += character.size();
    }
    return printable;
}

QString printableText(const QString& text) {
    return QString::fromUtf8(printableBytes(text.toUtf8()));
}

} // namespace kelvarin
