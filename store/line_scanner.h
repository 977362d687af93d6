#pragma once
// Splits text into lines at CR LF, a lone CR and a lone LF, in one pass. A
// short line's end is found by testing 16 bytes at a time for both; past
// that, the next CR and the next LF are each searched once and remembered, so
// text with only one kind of line end is not rescanned for the other at
// every line.

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

namespace kelvarin {

// A UTF-8 byte-order mark that an editor put at the start of a file: the
// first line begins after it, and it stays where it is.
inline constexpr QByteArrayView byteOrderMark{"\xef\xbb\xbf"};

// The blanks that surround names and values on a line.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the first line of `text` begins.
inline qsizetype firstLineStart(QByteArrayView text) {
    return text.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
}

inline bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Whether a line starts at `at`: the first line, after a byte-order mark,
// or a line after a line end.
inline bool isLineStart(QByteArrayView text, qsizetype at) {
    return at == 0 || at == firstLineStart(text) || isLineEnd(text[at - 1]);
}

inline bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

// What would split a stored line of `text`, for a message: "a CR", "a line
// break (a line feed)" or "a NUL byte"; empty when nothing would.
inline QString lineSplitterIn(QByteArrayView text) {
    if (text.contains('\r'))
        return QStringLiteral("a CR");
    if (text.contains('\n'))
        return QCoreApplication::translate("kelvarin", "a line break (a line feed)");
    if (text.contains('\0'))
        return QCoreApplication::translate("kelvarin", "a NUL byte");
    return {};
}

struct LineSpan {
    qsizetype begin = 0;      // first byte of the line
    qsizetype contentEnd = 0; // first byte of its line end, or the text's end
    qsizetype end = 0;        // first byte after its line end
};

class LineScanner {
public:
    // Lines from byte `from` on; the first one is taken to start there.
    explicit LineScanner(QByteArrayView text, qsizetype from = 0)
        : text_(text)
        , pos_(from) {}

    // The next line, false after the last one. No line follows the last line end.
    bool next(LineSpan& line);

private:
    qsizetype nearLineEnd() const;
    qsizetype nextOf(char byte, qsizetype& remembered) const;

    QByteArrayView text_;
    qsizetype pos_;
    qsizetype nextCr_ = -1;
    qsizetype nextLf_ = -1;
};

} // namespace kelvarin
