/*
 * Keeps the list of added emulators and each project's choice in the project index. The list goes
 * straight to the file on disk, while a project's choice is set in a document the caller holds and
 * has to save.
 */
#include "store/emulator_list.h"

#include "store/list_update.h"
#include "store/project_name.h"

#include <QFile>

namespace kelvarin {

namespace {

const QString global = QString::fromLatin1(globalSectionName);
const QString projectEmulatorKey = QStringLiteral("emulator");

QString listKey(qsizetype index) {
    return QStringLiteral("emulator%1").arg(index + 1);
}

// The list's size doubles as the next index, and the first missing or empty entry ends it:
// emulator1, emulator2 and emulator4 give two paths.
QStringList listIn(const IniFileSection& section) {
    QStringList list;
    for (QString path; !(path = section.readString(listKey(list.size()), QString())).isEmpty();)
        list.append(path);
    return list;
}

} // namespace

QStringList readEmulatorList(const StorePaths& paths) {
    return listIn(IniFile(paths.projectIndexPath()).readSection(global));
}

void addEmulator(const StorePaths& paths, const QString& path) {
    // Taken before the read, so that the number derived from the list's size still holds when the
    // entry is written.
    const ListUpdate lock(paths);
    const QStringList list = readEmulatorList(paths);
    if (!list.contains(path))
        IniFile(paths.projectIndexPath()).writeString(global, listKey(list.size()), path);
}

QString projectEmulatorIn(const IniFileSection& projectSection) {
    return projectSection.readString(projectEmulatorKey, QString());
}

bool setProjectEmulator(IniDocument& index, const QString& projectName, const QString& path) {
    const QByteArray section = projectName.toLocal8Bit();
    // A missing key reads as empty and so equals an empty `path`, which keeps the key from being
    // added for the default emulator.
    if (projectEmulatorIn(IniFileSection(index.section(section))) == path)
        return true;
    return index.setValue(section, projectEmulatorKey.toLocal8Bit(), QFile::encodeName(path));
}

StoredValue projectEmulatorValue(const StorePaths& paths, const QString& projectName,
                                 const QString& path) {
    return {paths.projectIndexPath(), projectName, projectEmulatorKey, path};
}

} // namespace kelvarin
