// Saves one project over and over through the store, as the main window's
// Save and the autoexec editor's OK do, so that a test can kill it at any
// moment and look at what the files hold.
//
// Usage: crash_saver DATA_FOLDER PROGRESS_FILE FIRST [COUNT]
// Iterations FIRST, FIRST+1, ... (COUNT of them, or until killed). Before an
// iteration's first save its number and a line end are appended to
// PROGRESS_FILE, so a killed run's last whole line names the iteration that
// was under way. "saving" on the standard output marks the start of the
// first iteration.

#include "crash/save_plan.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace kelvarin;

namespace {

bool noteStart(const QString& progressFile, int n) {
    QFile file(progressFile);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           file.write(QByteArray::number(n) + '\n') > 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 5) {
        std::fprintf(stderr, "usage: crash_saver DATA_FOLDER PROGRESS_FILE FIRST [COUNT]\n");
        return 2;
    }
    const ProjectStore store(StorePaths::fromStartDir(args[1]));
    const int first = args[3].toInt();
    const int count = args.size() == 5 ? args[4].toInt() : -1;
    // Tells a waiting test that the saves begin now.
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    try {
        for (int n = first; count < 0 || n < first + count; ++n) {
            if (!noteStart(args[2], n))
                throw Error(QStringLiteral("cannot note progress in %1").arg(args[2]));
            crash::saveIteration(store, n);
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
