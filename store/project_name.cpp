#include "store/project_name.h"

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
        return QStringLiteral("The name must not contain \"\\\" or \"/\".");
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral("The name must not contain \":\".");
    if (name.contains(QLatin1Char(']')))
        return QStringLiteral("The name must not contain \"]\".");
    if (!name.isEmpty() && (isBlank(name.front()) || isBlank(name.back())))
        return QStringLiteral("The name must not start or end with a blank.");
    if (std::any_of(name.begin(), name.end(), isControl))
        return QStringLiteral("The name must not contain control characters.");
    return {};
}

} // namespace kelvarin
