#pragma once
// A look at the places a game may write: for every entry below each place
// its kind, size, modification time and file number, read without following
// links and without reading files, except those modified so shortly before
// the look that a later write could keep their size and time: their content
// is hashed. Work is linear in the entries and bounded: a look stops at
// `maxLookEntries` entries or `maxLookDepth` folder levels and says so.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvarin {

inline constexpr qsizetype maxLookEntries = 2'000'000;
inline constexpr int maxLookDepth = 64;

// A folder a game may write to, or one image file (a floppy or hard-disk
// image) in its folder.
struct WritablePlace {
    QString label;  // how the user knows it: "C:", "A:"
    QString folder; // an absolute path
    QString file;   // for an image: its name in `folder`; empty for the whole folder

    friend bool operator==(const WritablePlace&, const WritablePlace&) = default;
};

enum class EntryKind : quint8 { File, Link, Other };

struct EntryFacts {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 fileNumber = 0;
    EntryKind kind = EntryKind::File;
    QByteArray hash; // the content's hash where size and time cannot tell; else empty

    bool sameFacts(const EntryFacts& other) const {
        return size == other.size && modifiedNs == other.modifiedNs &&
               fileNumber == other.fileNumber && kind == other.kind;
    }
};

struct LookEntry {
    QByteArray path; // relative to the place's folder, '/' between names
    EntryFacts facts;
};

struct PlaceLook {
    QList<LookEntry> entries;
    bool complete = true; // false when a bound stopped the walk or a folder could not be read
};

struct PlacesLook {
    QList<WritablePlace> places;
    QList<PlaceLook> looks; // one per place
    qint64 takenAtNs = 0;
};

// `leftOut` names folders not walked and files not looked at (the capture
// folder, the data folder's own files), by their absolute paths.
PlacesLook takeLook(const QList<WritablePlace>& places, const QStringList& leftOut);

// The writable places without those inside another one (a folder drive in
// the target's folder); folders and files by their canonical paths.
QList<WritablePlace> withoutNestedPlaces(const QList<WritablePlace>& places);

enum class Change : quint8 { Created, Changed, Deleted };

struct EntryChange {
    int place = 0;
    QByteArray path;
    Change change = Change::Changed;
    EntryFacts before; // for Changed and Deleted
    EntryFacts after;  // for Created and Changed
};

// What differs between two looks at the same places, place by place, in the
// order of the later look (deleted entries last). An entry whose facts are
// the same changed only when its content was hashed before and now differs.
QList<EntryChange> changesBetween(const PlacesLook& before, const PlacesLook& after);

// The content hash of a regular file, read without following a link and
// without blocking on a fifo; empty when it is not one or cannot be read.
// `path` as the file system spells it.
QByteArray contentHash(const QByteArray& path);

} // namespace kelvarin
