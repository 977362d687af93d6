#pragma once
// Which texts can name a project. A name is the base name of the project's
// configuration file and the name of its section in the project index, so it
// must stay inside the config folder and be a section of its own.

#include <QByteArrayList>
#include <QString>
#include <functional>

namespace kelvarin {

// Full titles fit ("Indiana Jones and the Fate of Atlantis (CD version)");
// the file system's limit on the configuration file's name is judged too.
inline constexpr int maxProjectNameLength = 200;

// The section of the project index that holds the program's own keys (the
// DOSBox path, the emulator list), not a project's.
inline constexpr char globalSectionName[] = "global";

// Why a new name cannot be given to a project because the index keeps a
// section of that name for itself (letter case ignored), or an empty text.
// Names already listed keep loading as they always have.
QString reservedNameProblem(const QString& name);

// Why `name` cannot name a project (a path separator or drive colon, a "]",
// blanks at its start or end), or an empty text when it can. The length is
// not judged here: names from the list file are held whole.
QString projectNameProblem(const QString& name);

// Whether two names lead to one configuration file and one section of the
// index: file names and section names match ignoring letter case, with
// Unicode case folding ("ÉCLAIR" and "éclair" name one project).
bool namesOneProject(const QString& first, const QString& second);
// A text equal for two names exactly when namesOneProject holds, for sets of
// names.
QString projectNameKey(const QString& name);

// Whether any of the list entries names the project `name`.
bool listNamesProject(const QByteArrayList& entries, const QString& name);

// The text of a list entry, its bytes decoded as file names are.
QString entryName(const QByteArray& entry);

// Why the list entry `entry` cannot name a project, or an empty text when it
// can: a NUL byte or bytes that are no text in the file-name encoding would
// lead to another file than the one the entry names; otherwise the rules of
// projectNameProblem.
QString listEntryProblem(const QByteArray& entry);

// `wanted`, or the first of "wanted (2)", "wanted (3)", ... for which
// `taken` answers false, shortened to fit maxProjectNameLength.
QString freeNameVariant(const QString& wanted, const std::function<bool(const QString&)>& taken);

// The refusal of a new name that a list entry names already.
QString nameListedMessage(const QString& name);

} // namespace kelvarin
