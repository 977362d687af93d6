#include "dialogs/name_rules.h"

#include <QCoreApplication>
#include <QFile>

#include "store/project_name.h"

#include <algorithm>

namespace kelvarin {

namespace {

// The embeddings, overrides and isolates of Unicode's bidirectional
// algorithm, U+202A to U+202E and U+2066 to U+2069.
bool isBidiControl(QChar c) {
    // One UTF-16 unit is enough, as both ranges lie below the surrogates. U+202E is caught, U+200F
    // is not.
    const char16_t code = c.unicode();
    return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

QString nameDialogRefusal(const QString& text, const QByteArrayList& listedEntries) {
    if (text.isEmpty())
        return QCoreApplication::translate("kelvarin", "The name must not be empty.");
    if (text.size() > maxProjectNameLength)
        return QCoreApplication::translate("kelvarin",
                                           "The name must not be longer than %1 characters.")
            .arg(maxProjectNameLength);
    // The longest file name the usual file systems hold, in bytes of the
    // file-name encoding: the configuration file is the name and ".ini".
    constexpr qsizetype longestFileName = 255;
    if (const qsizetype bytes = QFile::encodeName(text + QStringLiteral(".ini")).size();
        bytes > longestFileName)
        return QCoreApplication::translate("kelvarin",
                                           "The name is too long for the file system: its "
                                           "configuration file's name would take %1 bytes, at "
                                           "most %2 fit.")
            .arg(bytes)
            .arg(longestFileName);
    if (const QString problem = projectNameProblem(text); !problem.isEmpty())
        return problem;
    if (const QString problem = reservedNameProblem(text); !problem.isEmpty())
        return problem;
    if (std::any_of(text.begin(), text.end(), isBidiControl))
        return QCoreApplication::translate(
            "kelvarin", "The name must not contain characters that change the direction of "
                        "the text.");
    if (listNamesProject(listedEntries, text))
        return nameListedMessage(text);
    return {};
}

} // namespace kelvarin
