// Renames or duplicates one project of a data folder through the session, as
// the main window's list menu does, so that a test can kill it at each of
// its writes or run two at once.
//
// Usage: crash_renamer DATA_FOLDER rename FROM TO
//        crash_renamer DATA_FOLDER duplicate FROM
//        crash_renamer DATA_FOLDER open
// Prints the new name; exits 1 with the reason on the standard error when
// the operation fails. "open" only starts the session on the folder, as the
// window does.

#include "session/project_session.h"
#include "store/error.h"

#include <QCoreApplication>
#include <cstdio>

using namespace kelvarin;

namespace {

int rowOf(ProjectListModel& list, const QString& name) {
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.entryText(row) == name)
            return row;
    }
    throw Error(QStringLiteral("\"%1\" is not listed").arg(name));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool rename = args.size() == 5 && args[2] == QStringLiteral("rename");
    const bool open = args.size() == 3 && args[2] == QStringLiteral("open");
    if (!rename && !open && !(args.size() == 4 && args[2] == QStringLiteral("duplicate"))) {
        std::fprintf(stderr,
                     "usage: crash_renamer DATA_FOLDER rename FROM TO | duplicate FROM | open\n");
        return 2;
    }
    try {
        ProjectSession session;
        session.startUp(args[1]);
        if (open)
            return 0;
        const int row = rowOf(*session.projectList(), args[3]);
        const QString name = rename ? args[4] : session.duplicateProject(row);
        if (rename)
            session.renameProject(row, name);
        std::printf("%s\n", name.toLocal8Bit().constData());
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
