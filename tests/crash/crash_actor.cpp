// Makes one change of a data folder through the session, as the main
// window's buttons and list menu make it, so that a test can kill it at any
// moment and look at what the next start-up leaves.
//
// Usage: crash_actor DATA_FOLDER ACTION [GAMES_FOLDER]
//   open       start-up only, as the window's (finishes a change left)
//   save       select "demo", give it another target and cycles, Save
//   new        New "fresh" with a target and cycles, Save
//   rename     rename "demo" to "Demo Quest"
//   duplicate  duplicate "demo"
//   delete     select "demo", Delete
//   import     import every game folder of GAMES_FOLDER
// "ready" on the standard output marks the moment the change begins (for
// open, the end of the start-up): the session is started and everything the
// change reads but the data folder is in memory. Exits 1 with the reason on the standard error when
// the change fails.

#include "import/import_planner.h"
#include "import/import_run.h"
#include "session/project_session.h"
#include "store/error.h"

#include <QCoreApplication>
#include <QTemporaryDir>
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

int selectDemo(ProjectSession& session) {
    const int row = rowOf(*session.projectList(), QStringLiteral("demo"));
    if (!session.select(row))
        throw Error(QStringLiteral("\"demo\" cannot be selected"));
    return row;
}

void ready() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

EmulatorSettings savedSettings() {
    EmulatorSettings settings = defaultSettings();
    settings.cycles = QStringLiteral("12345");
    return settings;
}

void act(ProjectSession& session, const QString& action, const QString& games) {
    ProjectListModel& list = *session.projectList();
    if (action == QStringLiteral("save")) {
        const int row = selectDemo(session);
        session.setTarget(QStringLiteral("/games/demo/NEW.EXE"));
        ready();
        session.save(savedSettings(), row);
    } else if (action == QStringLiteral("new")) {
        session.beginNewProject(QStringLiteral("fresh"));
        session.setTarget(QStringLiteral("/games/fresh/FRESH.EXE"));
        ready();
        session.save(savedSettings());
    } else if (action == QStringLiteral("rename")) {
        ready();
        session.renameProject(rowOf(list, QStringLiteral("demo")), QStringLiteral("Demo Quest"));
    } else if (action == QStringLiteral("duplicate")) {
        ready();
        session.duplicateProject(rowOf(list, QStringLiteral("demo")));
    } else if (action == QStringLiteral("delete")) {
        const int row = selectDemo(session);
        ready();
        session.deleteProject(row);
    } else if (action == QStringLiteral("import")) {
        const QTemporaryDir unpack;
        const QList<ImportPlan> plans = planImport(games, unpack.path());
        ready();
        const ImportOutcome outcome = runImport(ProjectStore(session.paths()), plans);
        if (outcome.created.isEmpty())
            throw Error(QStringLiteral("nothing imported: %1").arg(outcome.skipped.join(u"; ")));
    } else if (action == QStringLiteral("open")) {
        ready();
    } else {
        throw Error(QStringLiteral("unknown action %1").arg(action));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: crash_actor DATA_FOLDER ACTION [GAMES_FOLDER]\n");
        return 2;
    }
    try {
        ProjectSession session;
        session.startUp(args[1]);
        act(session, args[2], args.value(3));
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
