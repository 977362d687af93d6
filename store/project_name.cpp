/*
 * Judges and compares project names, and finds a free one for a new project. The check functions
 * answer with a message to show, or an empty text when nothing is wrong. List entries are bytes,
 * so they are decoded by entryName before they are compared or judged as names.
 */
#include "store/project_name.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace kelvarin {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A line break or NUL would split the name's line in the list file.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

} // namespace

QString projectNameProblem(const QString& name) {
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return QCoreApplication::translate("kelvarin",
                                           "The name must not contain \"\\\" or \"/\".");
    if (name.contains(QLatin1Char(':')))
        return QCoreApplication::translate("kelvarin", "The name must not contain \":\".");
    if (name.contains(QLatin1Char(']')))
        return QCoreApplication::translate("kelvarin", "The name must not contain \"]\".");
    // front() and back() need at least one character, so an empty name skips this test.
    if (!name.isEmpty() && (isBlank(name.front()) || isBlank(name.back())))
        return QCoreApplication::translate("kelvarin",
                                           "The name must not start or end with a blank.");
    if (std::any_of(name.begin(), name.end(), isControl))
        return QCoreApplication::translate("kelvarin",
                                           "The name must not contain control characters.");
    return {};
}

QString reservedNameProblem(const QString& name) {
    if (!namesOneProject(name, QString::fromLatin1(globalSectionName)))
        return {};
    return QCoreApplication::translate("kelvarin",
                                       "\"%1\" names the project index's own section; choose "
                                       "another name.")
        .arg(name);
}

bool namesOneProject(const QString& first, const QString& second) {
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

QString projectNameKey(const QString& name) {
    return name.toCaseFolded();
}

bool listNamesProject(const QByteArrayList& entries, const QString& name) {
    return std::any_of(entries.begin(), entries.end(), [&name](const QByteArray& entry) {
        return namesOneProject(entryName(entry), name);
    });
}

QString entryName(const QByteArray& entry) {
    return QFile::decodeName(entry);
}

QString listEntryProblem(const QByteArray& entry) {
    if (entry.contains('\0'))
        return QCoreApplication::translate("kelvarin", "Its line in the list holds a NUL byte.");
    // Decoding replaces bytes that are no valid text, so encoding the result again gives other
    // bytes; the comparison finds such an entry before its altered name is used for a file.
    if (QFile::encodeName(entryName(entry)) != entry)
        return QCoreApplication::translate(
            "kelvarin", "Its bytes are no text in the file-name encoding of this system.");
    return projectNameProblem(entryName(entry));
}

// Each try starts again from the wanted text, so a taken "Quest (2)" leads to "Quest (3)", not
// "Quest (2) (3)". The loop has no limit of its own: taken must answer false at some number.
QString freeNameVariant(const QString& wanted, const std::function<bool(const QString&)>& taken) {
    QString name = wanted.left(maxProjectNameLength);
    for (int number = 2; taken(name); ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // The suffix counts towards the limit: " (2)" has 4 characters, so at most 196 of the
        // wanted name's are kept. Trimming prevents two blanks before the number when the cut
        // falls after a blank.
        name = wanted.left(maxProjectNameLength - suffix.size()).trimmed() + suffix;
    }
    return name;
}

QString nameListedMessage(const QString& name) {
    return QCoreApplication::translate(
               "kelvarin", "A project named \"%1\" is listed already (letter case does not count).")
        .arg(name);
}

} // namespace kelvarin
