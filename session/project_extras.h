#pragma once
// A project's extras: the documents and pictures that come with a game (its
// manual, readme, map, code wheel, reference card, help), found by their type
// and name in the game's folder and the folders of its disc images, with
// those the user added and less those the user removed (kept in the index,
// store/library_keys.h). Opening one is the front end's: the desktop's own
// program shows it.

#include "store/library_keys.h"
#include "store/project_store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin {

enum class ExtraKind { Manual, Readme, Map, CodeWheel, ReferenceCard, Help, Document, Picture };

// "Manual", "Code wheel", ...: the kind as the user reads it.
QString extraKindText(ExtraKind kind);

struct ProjectExtra {
    QString path; // absolute
    ExtraKind kind = ExtraKind::Document;
    bool added = false; // the user added it; else it was found

    friend bool operator==(const ProjectExtra&, const ProjectExtra&) = default;
};

// What a file's name makes of it: a document (PDF, TXT, DOC, RTF, HTML, or a
// readme of any type but a program) is an extra whatever its name, of the
// kind its name says (Document when it says none); a picture (PNG, JPEG,
// GIF, BMP, WebP, TIFF) only when its name says what it shows, since games
// keep their own graphics in such files. Nothing for any other file.
std::optional<ExtraKind> extraKindOf(const QString& fileName);

// How deep below each folder extras are looked for, and how many are listed
// at most.
inline constexpr int maxExtraDepth = 3;
inline constexpr qsizetype maxFoundExtras = 500;

// The folders a project's extras are looked for in: its target's folder (the
// target itself when it is a folder), its folder drives and the folders of
// its disc images, each once.
QStringList extraFolders(const ProjectEntry& entry);

// The extras found in `folders`, walked as an import walks a game folder (no
// link to a folder followed, at most maxExtraDepth levels down; only regular
// files, and a link only when the file it leads to lies inside the folder),
// then those the user added (`library`), less those the user removed; by
// kind, then by path.
QList<ProjectExtra> findExtras(const QStringList& folders, const LibraryEntry& library);

} // namespace kelvarin
