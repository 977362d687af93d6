#pragma once
// What an emulator says of its own configuration when asked: every section and
// key it reads, in its order, with the value in force, its help text and the
// words it lists as possible values. The lists are incomplete (0.74-3 lists
// cycles as "auto, fixed, max", yet 40000 is valid): they offer choices and
// warn, never refuse.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>

namespace kelvarin {

struct LearnedKey {
    QByteArray section;            // as the emulator writes it, e.g. "sblaster"
    QByteArray key;                // e.g. "sbtype"
    QByteArray value;              // the value in force when it was asked
    QString help;                  // the comment lines that describe the key
    QByteArrayList possibleValues; // the words listed, empty when none
};

struct LearnedConfiguration {
    QList<LearnedKey> keys;

    // The key of `section` named `key` (letter case ignored), or null.
    const LearnedKey* find(QByteArrayView section, QByteArrayView key) const {
        for (const LearnedKey& entry : keys)
            if (entry.section.compare(section, Qt::CaseInsensitive) == 0 &&
                entry.key.compare(key, Qt::CaseInsensitive) == 0)
                return &entry;
        return nullptr;
    }
};

} // namespace kelvarin
