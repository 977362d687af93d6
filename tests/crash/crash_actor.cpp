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
//   sessions   three sessions of "demo" recorded on the game folder
//              DATA_FOLDER/games/demo (made here), as Start records them
//   restore    restore "demo" to record 1, as the Restore window does
// "ready" on the standard output marks the moment the change begins (for
// open, the end of the start-up): the session is started and everything the
// change reads but the data folder is in memory. Exits 1 with the reason on the standard error when
// the change fails.

#include "history/session_history.h"
#include "import/import_planner.h"
#include "import/import_run.h"
#include "session/project_session.h"
#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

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

// The game's files before each session and what each session does to them:
// every kind of change, in the folder and in a folder below it.
void recordSessions(const StorePaths& paths) {
    const QString game = paths.startDir + QStringLiteral("/games/demo");
    QDir().mkpath(game + QStringLiteral("/SUB"));
    const auto put = [&](const char* name, const QByteArray& bytes) {
        if (!replaceFile(game + u'/' + QLatin1String(name), bytes))
            throw Error(QStringLiteral("cannot write %1").arg(QLatin1String(name)));
    };
    const auto drop = [&](const char* name) { QFile::remove(game + u'/' + QLatin1String(name)); };
    put("A.SAV", "a0");
    put("B.SAV", "b0");
    put("KEEP.DAT", "keep");
    put("SUB/C.SAV", "c0");
    const QList<WritablePlace> places{{QStringLiteral("C:"), game, {}}};
    const ProjectHistory history(paths.historyFolder(QStringLiteral("demo")));
    const QList<std::function<void()>> sessions{[&] {
                                                    put("A.SAV", "a1");
                                                    put("D.SAV", "d1");
                                                    drop("B.SAV");
                                                },
                                                [&] {
                                                    put("A.SAV", "a2 longer");
                                                    put("SUB/C.SAV", "c2");
                                                    put("E.SAV", "e2");
                                                },
                                                [&] {
                                                    put("D.SAV", "d3");
                                                    drop("SUB/C.SAV");
                                                    put("B.SAV", "b3");
                                                }};
    for (const auto& session : sessions) {
        const OpenSession open{history.nextNumber(), 0, QStringLiteral("test"),
                               takeLook(places, {})};
        session();
        history.close(open, takeLook(places, {}), QStringLiteral("exit code 0"), qint64(1) << 30);
    }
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
    } else if (action == QStringLiteral("sessions")) {
        ready();
        recordSessions(session.paths());
    } else if (action == QStringLiteral("restore")) {
        ready();
        session.restoreSession(QStringLiteral("demo"), 1, {});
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
