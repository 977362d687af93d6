#pragma once
// What the library shows of each project beyond its name, and the commands
// that change it: favourites, tags, the chosen picture and the extras
// (stored in the project's section of the index, store/library_keys.h), and
// the play time, last played and sessions of its records
// (history/play_summary.h). Reading every project's facts costs one read of
// the index and one of the play summary, never a file per project.

#include "history/play_summary.h"
#include "session/project_extras.h"
#include "store/library_keys.h"
#include "store/store_paths.h"

#include <QHash>
#include <QObject>
#include <QStringList>

namespace kelvarin {

struct ProjectFacts {
    LibraryEntry library;
    PlayFacts play;
};

// Every project's facts as read at one moment.
class LibraryFacts {
public:
    // One read of the index, one of the play summary.
    static LibraryFacts read(const StorePaths& paths);

    // The facts of the project `name` (as a list entry names it); the
    // defaults when nothing is stored for it.
    ProjectFacts of(const QString& name) const;
    // Every tag a project holds, each once (letter case ignored), sorted.
    QStringList tags() const;

private:
    QHash<QString, LibraryEntry> entries_; // by projectNameKey
    QHash<QString, PlayFacts> played_;     // by name
};

// Whether the project holds the tag, letter case ignored.
bool hasTag(const LibraryEntry& entry, const QString& tag);

// Which projects a view shows by their facts (with the name filter beside it).
struct FactsFilter {
    bool favouritesOnly = false;
    QString tag; // empty: any

    bool matches(const ProjectFacts& facts) const;
};

// "12 h 5 min", "40 min", "under a minute"; empty for no time at all.
QString playTimeText(qint64 ms);

class ProjectLibrary : public QObject {
    Q_OBJECT
public:
    // `paths` is the session's, which start-up may change.
    explicit ProjectLibrary(const StorePaths& paths, QObject* parent = nullptr);

    LibraryFacts facts() const { return LibraryFacts::read(paths_); }
    // One project's facts: a read of its section and of the play summary.
    ProjectFacts factsOf(const QString& name) const;
    // Only what its section holds: one read of the index up to its end.
    LibraryEntry entryOf(const QString& name) const;

    // Each change is written at once, under the list lock, in one atomic
    // write of the index, for a project the list names; it throws Error
    // with the reason and changes nothing when it cannot be.
    void setFavourite(const QString& name, bool favourite);
    // Blanks at the ends go; empty tags and repeats (letter case ignored)
    // are dropped.
    void setTags(const QString& name, const QStringList& tags);
    // A regular file (a picture from anywhere, or one of screenshots());
    // an empty path clears the choice.
    void setPicture(const QString& name, const QString& path);

    // The project's extras (project_extras.h).
    QList<ProjectExtra> extras(const QString& name) const;
    // A regular file becomes an extra of the project; one the user removed
    // comes back.
    void addExtra(const QString& name, const QString& path);
    // The extra is no longer listed: one the user added is forgotten, one
    // that was found is kept as removed.
    void removeExtra(const QString& name, const QString& path);

    // The pictures in the project's capture folder, newest first: the
    // screenshots "Set picture..." offers.
    QStringList screenshots(const QString& name) const;

    // A Start of project `name` ended: the record of its session, when it
    // has one, changed its play facts.
    void noteSessionEnded(const QString& name) { Q_EMIT factsChanged(name); }

Q_SIGNALS:
    // The stored facts of project `name` changed.
    void factsChanged(const QString& name);

private:
    void change(const QString& name, const std::function<void(LibraryEntry&)>& edit);

    const StorePaths& paths_;
};

// Makes project `name`'s line of the play summary again from `records`, its
// records as they are now, under the summary's own lock (a file beside it).
// A data folder without a summary gets one from every project's records
// first. Throws Error when the lock cannot be taken or the summary not be
// written.
void recordPlayFacts(const StorePaths& paths, const QString& name,
                     const QList<SessionRecord>& records);
// A renamed project's line takes its new name, unless the new name has one.
// Call it under the list lock; it takes the summary's lock too.
void renamePlayFacts(const StorePaths& paths, const QString& from, const QString& to);

} // namespace kelvarin
