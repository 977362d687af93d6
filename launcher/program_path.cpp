/*
 * Tells bare program names, searched for on PATH, from ones with a slash or backslash, made
 * absolute against the current directory.
 */
#include "launcher/program_path.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kelvarin {

bool namesNoFolder(const QString& program) {
    return !program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'));
}

QString executablePath(const QString& program) {
    if (namesNoFolder(program))
        return QStandardPaths::findExecutable(program);
    return QFileInfo(program).absoluteFilePath();
}

} // namespace kelvarin
