#pragma once
// What the settings view edits: every key the project's emulator reads, as it
// reported them, beside what the project's file sets, and the keys of the
// file the emulator does not know. It keeps the user's edits and resets until
// a Save turns them into changes of single keys, in the emulator's spelling.
// The keys the main window's settings give are shown as Start gives them, and
// the window's own keys, which the emulator does not read, with the keys
// they become.

#include "emulator/emulator_settings.h"
#include "emulator/key_changes.h"
#include "emulator/learned_keys.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <optional>

namespace kelvarin {

class SettingsTable {
public:
    struct Row {
        QByteArray section; // the emulator's spelling; the file's for unknown keys
        QByteArray key;
        std::optional<QByteArray> stored; // the file's value (its last occurrence)
        QByteArray emulatorDefault;       // the value the emulator reported; empty for unknown keys
        QString help;
        QByteArrayList choices;           // the words the emulator lists
        bool known = true;                // the emulator reads the key
        std::optional<QByteArray> edited; // set by the user since the last Save
        bool resetAsked = false;          // the key goes from the file at the Save
        // A key of the main window's settings: the emulator's own that Start
        // gives (`started`), or the window's own the emulator does not read
        // (`becomes`: the emulator's keys Start gives for it, "memsize=16").
        bool window = false;
        std::optional<QByteArray> started;
        QByteArrayList becomes;
    };

    // `dialect`: the emulator's, for the keys Start gives it.
    SettingsTable(const LearnedConfiguration& learned, const QByteArray& file, Dialect dialect);

    qsizetype size() const { return rows_.size(); }
    const Row& row(qsizetype index) const { return rows_.at(index); }

    // The value in force for the project: the edit, else what Start gives,
    // else the file's, else the emulator's own.
    QByteArray value(qsizetype index) const;
    // Whether the file sets the key (after the edits and resets so far).
    bool isSet(qsizetype index) const;
    // The user typed or chose `value`; setting the value in force changes nothing.
    void edit(qsizetype index, const QByteArray& value);
    // Back to the emulator's own value: the key goes from the file, but for a
    // key of the window's settings, which would then give the window's own
    // default, so the file gets the emulator's own value instead.
    void reset(qsizetype index);
    // The help shown for the row: the emulator's, or what the row is.
    QString help(qsizetype index) const;
    // Why the emulator might replace the value (its words are none of those it
    // lists), or an empty text; never a refusal.
    QString warning(qsizetype index) const;
    // For each row, whether the key, its section or its help contains
    // `needle` (letter case ignored; an empty needle matches every row).
    QList<bool> matchingRows(const QString& needle) const;

    // The changes a Save writes: only the keys the user edited or reset.
    QList<KeyChange> changes() const;

private:
    QList<Row> rows_;
    QStringList haystacks_; // section, key and help of each row, case folded
};

} // namespace kelvarin
