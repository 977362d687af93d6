/*
 * Maps a dialect to its command order and its start options, and turns a list of commands into the
 * text of an [autoexec] section.
 */
#include "emulator/start_order.h"

#include <QFile>

namespace kelvarin {

bool runsCommandsFirst(Dialect dialect) {
    return (dialect & anyStaging) != 0;
}

QStringList startOptions(Dialect dialect) {
    if (dialect == DosboxX)
        return {QStringLiteral("-nopromptfolder")};
    return {};
}

QByteArray commandsSection(const QStringList& commands) {
    QByteArray text = "[autoexec]\n";
    // Taken by value: replace() edits the string in place.
    for (QString command : commands) {
        command.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += command.toLocal8Bit() + '\n';
    }
    return text;
}

} // namespace kelvarin
