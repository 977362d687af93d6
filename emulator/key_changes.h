#pragma once
// Changes to single keys of a configuration file, as the settings view makes
// them in the emulator's own spelling: a key set or removed, every other byte
// of the file kept.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kelvarin {

struct KeyChange {
    QByteArray section;
    QByteArray key;
    std::optional<QByteArray> value; // nothing: the key is removed

    friend bool operator==(const KeyChange&, const KeyChange&) = default;
};

// Why the change cannot be stored (a line break in its value, a value longer
// than an INI value is read back), or an empty text.
QString keyChangeProblem(const KeyChange& change);

// The file after the changes, read as the emulator reads it: a key set gets
// the value at every occurrence (the blanks around it kept), a missing one is
// added after the last key line of its section (a missing section is added
// before [autoexec]); a key removed loses every line it has. Nothing when a
// change has a problem.
std::optional<QByteArray> withChanges(const QByteArray& file, const QList<KeyChange>& changes);

} // namespace kelvarin
