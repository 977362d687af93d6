/*
 * Parses the configuration bytes once, at construction, into entries that hold names and offsets
 * into those bytes. Value lookups and edits find their entries through one search in file order.
 * An edit changes a copy of the bytes and parses it into a new object, because the old offsets no
 * longer fit once a length changes.
 */
#include "emulator/dosbox_conf.h"

#include "store/byte_text.h"

#include <algorithm>

namespace kelvarin {

namespace {

QByteArray lowered(QByteArrayView text) {
    return text.toByteArray().toLower();
}

} // namespace

// Reads from bytes_, not from the parameter, which has been moved from by then. Keys before the
// first header have no section and are left out.
DosboxConf::DosboxConf(QByteArray bytes, const ConfDialect& dialect)
    : bytes_(std::move(bytes))
    , dialect_(dialect) {
    for (ConfLine& line : readConfLines(bytes_, dialect_))
        if (line.kind == ConfLineKind::Key && !line.section.isEmpty())
            entries_.append({std::move(line.section), std::move(line.name), line.valueBegin,
                             line.valueEnd, line.contentEnd, line.begin, line.end});
}

// The pointers lead into entries_, so they last only as long as this object.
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
    return bytes_.sliced(last.valueBegin, last.valueEnd - last.valueBegin);
}

// Replaced from the end, so the places of the earlier occurrences stay valid.
DosboxConf DosboxConf::withValueEverywhere(QByteArrayView section, QByteArrayView key,
                                           QByteArrayView value, const KeepTest& keeps) const {
    // A line break would end the value early and turn its rest into a line of its own.
    if (value.contains('\r') || value.contains('\n'))
        return *this;
    QByteArray bytes = bytes_;
    const QList<const Entry*> found = occurrences(section, key);
    for (auto entry = found.rbegin(); entry != found.rend(); ++entry) {
        const qsizetype begin = (*entry)->valueBegin;
        const QByteArrayView stored =
            QByteArrayView(bytes_).sliced(begin, (*entry)->valueEnd - begin);
        // With "cycles=auto  " at offset 0, bytes 7 to 13 give way to "max", leaving "cycles=max".
        if (!keeps || !keeps(stored))
            bytes.replace(begin, (*entry)->contentEnd - begin, value);
    }
    return bytes == bytes_ ? *this : DosboxConf(std::move(bytes), dialect_);
}

} // namespace kelvarin

namespace kelvarin {

DosboxConf DosboxConf::withoutKey(QByteArrayView section, QByteArrayView key) const {
    QByteArray bytes = bytes_;
    const QList<const Entry*> found = occurrences(section, key);
    // lineEnd lies past the line break, so no blank line stays behind.
    for (auto entry = found.rbegin(); entry != found.rend(); ++entry)
        bytes.remove((*entry)->lineBegin, (*entry)->lineEnd - (*entry)->lineBegin);
    return found.isEmpty() ? *this : DosboxConf(std::move(bytes), dialect_);
}

QList<DosboxConf::KeyName> DosboxConf::keys() const {
    QList<KeyName> names;
    // Section and key are compared together, so one key name in two sections is listed twice.
    for (const Entry& entry : entries_)
        if (const KeyName name{entry.section, entry.key}; !names.contains(name))
            names.append(name);
    return names;
}

} // namespace kelvarin
