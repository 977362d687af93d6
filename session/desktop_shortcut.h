#pragma once
// A freedesktop desktop entry that starts one project of a data folder
// without the window: `kelvarin --data-dir <folder> --start <name>`. Every
// value is written as freedesktop.org's desktop entry format asks: the arguments of
// Exec quoted where they hold a reserved character, "%" doubled, and the
// string escapes of the file format applied on top.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvarin {

struct ProjectShortcut {
    QString program;     // the Kelvarin executable the entry runs
    QString dataFolder;  // the data folder the project is listed in
    QString projectName; // as the list shows it
};

// The command the entry runs, one argument per item.
QStringList shortcutCommand(const ProjectShortcut& shortcut);

// The entry's file name: the same for the same folder and project (names
// compared as file names are), so a second shortcut replaces the first; only
// letters, digits, "-", "_" and ".".
QString shortcutFileName(const ProjectShortcut& shortcut);

// The entry's bytes (UTF-8). Throws Error when the name or a path holds a
// control character, which a desktop entry cannot carry.
QByteArray desktopEntryText(const ProjectShortcut& shortcut);

// Writes the entry into `folder`, creating the folder when it is missing,
// and returns the entry's path. Replaces an entry written before atomically;
// throws Error when it cannot be written.
QString writeShortcut(const ProjectShortcut& shortcut, const QString& folder);

} // namespace kelvarin
