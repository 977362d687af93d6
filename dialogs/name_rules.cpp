#include "dialogs/name_rules.h"

#include "store/project_name.h"

namespace kelvarin {

QString nameDialogRefusal(const QString& text) {
    if (text.size() > maxProjectNameLength)
        return QStringLiteral("The name must not be longer than %1 characters.")
            .arg(maxProjectNameLength);
    return projectNameProblem(text);
}

} // namespace kelvarin
