#pragma once
// A configuration file's keys as an emulator reads them (the lines as
// emulator/conf_reader.h reads them), beside the private-profile reading of
// store/ini_document.h: sections of one name merge, a key is filed under the
// section the emulator files it under, the last occurrence of a key is the
// one that counts, section and key names match regardless of letter case.
// Values keep their quotes, as in DOSBox 0.74.

#include "emulator/conf_reader.h"
#include "store/byte_text.h" // withoutOuterQuotes

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <functional>
#include <optional>

namespace kelvarin {

class DosboxConf {
public:
    explicit DosboxConf(QByteArray bytes = {}, const ConfDialect& dialect = confDialect());

    const QByteArray& bytes() const { return bytes_; }

    // The value of the key's last occurrence, trimmed; nothing when absent.
    std::optional<QByteArray> value(QByteArrayView section, QByteArrayView key) const;
    bool holds(QByteArrayView section, QByteArrayView key) const {
        return value(section, key).has_value();
    }

    // The file with every occurrence of the key set to `value` (the blanks
    // after "=" kept, those after the value not), except those whose trimmed value `keeps` accepts;
    // the same bytes when the key is absent. Nothing changes when the value holds a line break.
    using KeepTest = std::function<bool(QByteArrayView stored)>;
    DosboxConf withValueEverywhere(QByteArrayView section, QByteArrayView key, QByteArrayView value,
                                   const KeepTest& keeps = {}) const;

    // The file without any line of the key; the same bytes when it is absent.
    DosboxConf withoutKey(QByteArrayView section, QByteArrayView key) const;

    // Each key the file sets, once, in the order of first appearance, the
    // names in lower case; the command lines of [autoexec] are no keys.
    struct KeyName {
        QByteArray section;
        QByteArray key;
        friend bool operator==(const KeyName&, const KeyName&) = default;
    };
    QList<KeyName> keys() const;

private:
    struct Entry {
        QByteArray section; // lower case
        QByteArray key;     // lower case
        qsizetype valueBegin;
        qsizetype valueEnd;   // after the value's last byte
        qsizetype contentEnd; // before the line end: a new value replaces up to here
        qsizetype lineBegin;
        qsizetype lineEnd; // after its line end
    };
    QList<const Entry*> occurrences(QByteArrayView section, QByteArrayView key) const;

    QByteArray bytes_;
    ConfDialect dialect_;
    QList<Entry> entries_;
};

} // namespace kelvarin
