// A window's session without the window: creates and saves projects one
// after another in a data folder, as a user clicking New and Save does, so
// that a test can run two of them on one folder at once.
//
// Usage: session_saver DATA_FOLDER PREFIX ROUNDS
// Round n creates the project PREFIX<n> with the target /dos/PREFIX<n>, then
// pauses.

#include "session/project_session.h"
#include "store/error.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

using namespace kelvarin;

namespace {

constexpr unsigned long pauseMilliseconds = 20;

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: session_saver DATA_FOLDER PREFIX ROUNDS\n");
        return 2;
    }
    try {
        ProjectSession session;
        session.startUp(args[1]);
        for (int n = 0; n < args[3].toInt(); ++n) {
            const QString name = args[2] + QString::number(n);
            session.beginNewProject(name);
            session.setTarget(QStringLiteral("/dos/") + name);
            session.save(defaultSettings());
            // The other window's turn, as between a user's clicks.
            QThread::msleep(pauseMilliseconds);
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
