#include "session/desktop_shortcut.h"

#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <algorithm>

namespace kelvarin {

namespace {

// The characters that make an argument of Exec need quotes, and those of
// them that need a backslash inside the quotes.
const QString execReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString execEscapedInQuotes = QStringLiteral("\"`$\\");

// Characters of the file name that stand for themselves; others become "_".
bool keptInFileName(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('_');
}
constexpr qsizetype maxNameInFileName = 40;

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A value of type string or localestring: backslash, tab, line ends and a
// leading blank in the file format's escapes. Other control characters have
// none.
QString escapedValue(const QString& value) {
    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            escaped += QStringLiteral("\\s");
        else if (isControl(c))
            throw Error(QCoreApplication::translate(
                            "kelvarin", "A desktop entry cannot hold the control character "
                                        "U+%1 of \"%2\"")
                            .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                            .arg(value));
        else
            escaped += c;
    }
    return escaped;
}

// One argument of Exec before the string escapes: quoted in whole when it
// holds a reserved character, and every "%" doubled, since a single one
// would start a field code.
QString quotedExecArgument(const QString& argument) {
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                          [](QChar c) { return execReserved.contains(c); });
    QString quoted;
    if (needsQuotes)
        quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (needsQuotes && execEscapedInQuotes.contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    if (needsQuotes)
        quoted += QLatin1Char('"');
    return quoted;
}

QString execValue(const QStringList& command) {
    QStringList quoted;
    for (const QString& argument : command)
        quoted << quotedExecArgument(argument);
    return escapedValue(quoted.join(QLatin1Char(' ')));
}

} // namespace

QStringList shortcutCommand(const ProjectShortcut& shortcut) {
    return {shortcut.program, QStringLiteral("--data-dir"), shortcut.dataFolder,
            QStringLiteral("--start"), shortcut.projectName};
}

QString shortcutFileName(const ProjectShortcut& shortcut) {
    const QString name = shortcut.projectName.toCaseFolded();
    QString readable = name.left(maxNameInFileName);
    for (QChar& c : readable) {
        if (!keptInFileName(c))
            c = QLatin1Char('_');
    }
    const QByteArray identity = (shortcut.dataFolder + QChar(0) + name).toUtf8();
    const QByteArray hash =
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("kelvarin-project-%1-%2.desktop")
        .arg(readable, QString::fromLatin1(hash));
}

QByteArray desktopEntryText(const ProjectShortcut& shortcut) {
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Comment=Starts this Kelvarin project in DOSBox\n"
                       "Exec=%2\n"
                       "Icon=kelvarin\n"
                       "Terminal=false\n"
                       "Categories=Game;Emulator;\n")
            .arg(escapedValue(shortcut.projectName), execValue(shortcutCommand(shortcut)));
    return text.toUtf8();
}

QString writeShortcut(const ProjectShortcut& shortcut, const QString& folder) {
    const QByteArray text = desktopEntryText(shortcut);
    const QString path =
        QDir::toNativeSeparators(QDir(folder).filePath(shortcutFileName(shortcut)));
    if (!QDir().mkpath(folder) || !replaceFile(path, text))
        throw Error(cannotCreateMessage(path));
    return path;
}

} // namespace kelvarin
