#pragma once
// What the library keeps of a project in its section of the project index,
// in keys that neither DOSBox nor an older copy of Kelvarin reads:
//
//   favourite=1
//   tag1="Adventure"
//   tag2="Sierra"
//   picture="/games/kq1/box.jpg"
//   extra1="/scans/kq1 manual.pdf"
//   noextra1="/games/kq1/ORDER.TXT"
//
// Texts are written in quotes, which a read takes off again, so that blanks
// and quotes at their ends come back as given.
// A key is written only when the user sets it, and removed again when the
// user clears it, so a project whose library facts were never set keeps its
// section byte for byte. Lists are numbered from 1 and end at the first
// number missing.

#include "store/ini_document.h"
#include "store/store_paths.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvarin {

struct LibraryEntry {
    bool favourite = false;
    QStringList tags;
    QString picture;           // the picture the user chose; empty: none
    QStringList addedExtras;   // files the user added to the extras
    QStringList removedExtras; // files found as extras that the user removed

    friend bool operator==(const LibraryEntry&, const LibraryEntry&) = default;
};

// The library facts of one project's section.
LibraryEntry readLibraryEntry(const IniSection& projectSection);

// Every section's library facts, from one pass over the index's bytes, by
// projectNameKey of the section's name (the first section of a name wins,
// as for every read). Sections that hold none of the keys are left out.
QHash<QString, LibraryEntry> readLibraryEntries(QByteArrayView index);

// Changes the keys of `section` in `index` from `before` to `after`: only
// the keys of the facts that differ are written or removed; every other
// byte stays. False, with `index` unchanged, when a value would not read
// back as given (a line break or a NUL byte in a path, one too long);
// `problem` then names it.
bool writeLibraryEntry(IniDocument& index, const QString& section, const LibraryEntry& before,
                       const LibraryEntry& after, QString* problem);

// Sets the library facts of the listed project `name` to what `change`
// makes of them, under the list lock, as the index is on disk then, in one
// atomic write of the index. Throws Error when the list no longer names the
// project, a value cannot be stored or the index not be written; the index
// then stays as it was. Returns the facts as stored.
LibraryEntry changeLibraryEntry(const StorePaths& paths, const QString& name,
                                const std::function<void(LibraryEntry&)>& change);

} // namespace kelvarin
