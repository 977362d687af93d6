#pragma once
// What the crash saver writes in its iteration `n`. Every value holds the
// iteration's number or, for the flags, its parity, so each save changes
// every file, and a file read after a kill tells which iteration wrote each
// of its values.

#include "autoexec/section_file.h"
#include "emulator/project_config.h"
#include "store/error.h"
#include "store/list_update.h"
#include "store/project_store.h"

#include <QByteArrayList>
#include <QString>

namespace kelvarin::crash {

inline const QString projectName = QStringLiteral("demo");

inline QByteArrayList projectListFor(int n) {
    return {"default", "demo", "game " + QByteArray::number(n)};
}

inline ProjectSave snapshotFor(int n) {
    const QString number = QString::number(n);
    // Every flag flips from one iteration to the next.
    const bool odd = n % 2 != 0;
    ProjectSave snapshot;
    EmulatorSettings& s = snapshot.settings;
    s.cycles = QStringLiteral("fixed ") + number;
    s.sbBase = QStringLiteral("2") + number;
    s.sbIrq = QStringLiteral("7") + number;
    s.sbDma = QStringLiteral("1") + number;
    s.sbHdma = QStringLiteral("5") + number;
    s.sbEnabled = odd;
    s.sbAdlib = !odd;
    s.sbCms = odd;
    s.speakerSinewave = !odd;
    s.speakerTandy = odd;
    s.emsSize = QStringLiteral("4") + number;
    s.xmsSize = QStringLiteral("8") + number;
    s.fullscreen = !odd;
    s.autolock = odd;
    s.sensitivity = QStringLiteral("10") + number;
    snapshot.useLanguage = true;
    snapshot.languageFile =
        QStringLiteral("/usr/share/dosbox/lang") + number + QStringLiteral(".lng");
    snapshot.target = QStringLiteral("/home/user/dos/GAME") + number + QStringLiteral(".EXE");
    snapshot.dosboxPath = QStringLiteral("/usr/bin/dosbox-") + number;
    // A New's Save stores the drives in the same write of the index.
    ProjectDrive disc;
    disc.letter = 'D';
    disc.kind = DriveKind::CdromImages;
    disc.paths = {"/home/user/dos/disc" + number.toLatin1() + ".iso"};
    snapshot.drives = ProjectDrives{disc};
    return snapshot;
}

inline QByteArrayList autoexecLinesFor(int n) {
    const QByteArray number = QByteArray::number(n);
    return {"mount c /home/user/dos/" + number, "c:", "echo run " + number};
}

// Turns the list of any earlier iteration, or an empty one, into the list of
// iteration `n`.
inline void changeProjectList(QByteArrayList& entries, int n) {
    const QByteArrayList wanted = projectListFor(n);
    entries.removeIf([&wanted](const QByteArray& entry) { return !wanted.contains(entry); });
    for (const QByteArray& entry : wanted) {
        if (!entries.contains(entry))
            entries.append(entry);
    }
}

// One iteration as the windows do it: the list, changed as read afresh under
// its lock, the settings and the project index in the same change (New,
// Save), then the autoexec section (the editor's OK).
inline void saveIteration(const ProjectStore& store, int n) {
    saveProject(store, projectName, snapshotFor(n),
                [n](QByteArrayList& entries) { changeProjectList(entries, n); });
    const QString config = store.paths().configFilePath(projectName);
    if (autoexec::writeSectionFile(config, autoexecLinesFor(n)) != autoexec::WriteBack::Written)
        throw Error(QStringLiteral("autoexec write-back of %1 failed").arg(config));
}

} // namespace kelvarin::crash
