/*
 * Finds the keys of a configuration file and rewrites chosen ones while leaving the other bytes as
 * they are. The constructor scans the bytes once and notes for each key its names and the places
 * of its value and line; lookups and edits then work from these places. An edit changes a copy of
 * the bytes and builds a new object from it, so that places and bytes keep matching and the
 * original object stays as it was.
 */
#include "emulator/dosbox_conf.h"

#include "store/byte_text.h"
#include "store/line_scanner.h"

#include <algorithm>

namespace kelvarin {

namespace {

QByteArray lowered(QByteArrayView text) {
    return text.toByteArray().toLower();
}

} // namespace

// A header without "]" is no header; keys before the first header belong to
// no section.
DosboxConf::DosboxConf(QByteArray bytes)
    : bytes_(std::move(bytes)) {
    // Views the member, since the parameter has been moved from.
    const QByteArrayView text(bytes_);
    QByteArray section;
    bool inSection = false;
    LineScanner lines(text, firstLineStart(text));
    LineSpan line;
    while (lines.next(line)) {
        const QByteArrayView content =
            trimmed(text.sliced(line.begin, line.contentEnd - line.begin));
        if (content.isEmpty() || content.front() == '#' || content.front() == '%')
            continue;
        if (content.front() == '[') {
            const qsizetype close = content.indexOf(']');
            if (close >= 0) {
                section = lowered(trimmed(content.sliced(1, close - 1)));
                inSection = true;
            }
            continue;
        }
        const qsizetype equals = content.indexOf('=');
        if (!inSection || equals < 0 || section == "autoexec")
            continue;
        // content is a view into text, so the pointer difference is its offset. With "  a = b" at
        // offset 10, contentBegin is 12 and equals is 2; valueBegin starts at 15 and moves past
        // the blank to 16.
        const qsizetype contentBegin = content.data() - text.data();
        qsizetype valueBegin = contentBegin + equals + 1;
        while (valueBegin < line.contentEnd && isBlank(text[valueBegin]))
            ++valueBegin;
        // The value's range includes trailing blanks, which value() trims off and a replacement
        // overwrites.
        entries_.append({section, lowered(trimmed(content.first(equals))), valueBegin,
                         line.contentEnd, line.begin, line.end});
    }
}

QList<const DosboxConf::Entry*> DosboxConf::occurrences(QByteArrayView section,
                                                        QByteArrayView key) const {
    const QByteArray wantedSection = lowered(section);
    const QByteArray wantedKey = lowered(key);
    QList<const Entry*> found;
    for (const Entry& entry : entries_)
        if (entry.key == wantedKey && entry.section == wantedSection)
            found.append(&entry);
    return found;
}

std::optional<QByteArray> DosboxConf::value(QByteArrayView section, QByteArrayView key) const {
    const QList<const Entry*> found = occurrences(section, key);
    if (found.isEmpty())
        return std::nullopt;
    const Entry& last = *found.back();
    return trimmed(QByteArrayView(bytes_).sliced(last.valueBegin, last.valueEnd - last.valueBegin))
        .toByteArray();
}

// Replaced from the end, so the places of the earlier occurrences stay valid.
DosboxConf DosboxConf::withValueEverywhere(QByteArrayView section, QByteArrayView key,
                                           QByteArrayView value, const KeepTest& keeps) const {
    if (value.contains('\r') || value.contains('\n'))
        return *this;
    QByteArray bytes = bytes_;
    const QList<const Entry*> found = occurrences(section, key);
    // In two lines "a=1" and "a=2" with one-byte line ends, the values start at 2 and 6; writing
    // "100" at 2 first would move the second one to 8.
    for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
        const qsizetype length = (*entry)->valueEnd - (*entry)->valueBegin;
        // keeps must be tested before it is called, since calling an empty std::function throws.
        // It judges the stored value, not the changed copy.
        if (!keeps || !keeps(trimmed(QByteArrayView(bytes_).sliced((*entry)->valueBegin, length))))
            bytes.replace((*entry)->valueBegin, length, value);
    }
    return bytes == bytes_ ? *this : DosboxConf(std::move(bytes));
}

} // namespace kelvarin

namespace kelvarin {

DosboxConf DosboxConf::withoutKey(QByteArrayView section, QByteArrayView key) const {
    QByteArray bytes = bytes_;
    const QList<const Entry*> found = occurrences(section, key);
    // From the end here too, since each removal shifts all that follows it.
    for (auto entry = found.rbegin(); entry != found.rend(); ++entry)
        bytes.remove((*entry)->lineBegin, (*entry)->lineEnd - (*entry)->lineBegin);
    return found.isEmpty() ? *this : DosboxConf(std::move(bytes));
}

QList<DosboxConf::KeyName> DosboxConf::keys() const {
    QList<KeyName> names;
    for (const Entry& entry : entries_)
        if (const KeyName name{entry.section, entry.key}; !names.contains(name))
            names.append(name);
    return names;
}

} // namespace kelvarin
