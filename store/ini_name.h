#pragma once
// The INI rule for section and key names: blanks around a name are no part
// of it, and names match regardless of letter case, ASCII ones byte by byte
// and others as text in the locale's encoding. Inline: the searches of a
// large file compare names at every line.

#include "store/byte_text.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>

namespace kelvarin {

inline bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<uchar>(c) < 0x80; });
}

// One wanted name, compared with names of a file.
class NameMatcher {
public:
    explicit NameMatcher(QByteArrayView name)
        : name_(trimmed(name))
        , ascii_(isAscii(name_)) {
        if (!ascii_)
            folded_ = QString::fromLocal8Bit(name_).toCaseFolded();
    }

    bool matches(QByteArrayView candidate) const {
        if (equalsAsciiIgnoringCase(candidate, name_))
            return true;
        return !ascii_ && !isAscii(candidate) &&
               QString::fromLocal8Bit(candidate).toCaseFolded() == folded_;
    }

    QByteArrayView name() const { return name_; } // without its outer blanks
    bool ascii() const { return ascii_; }

private:
    QByteArrayView name_;
    bool ascii_;
    QString folded_;
};

} // namespace kelvarin
