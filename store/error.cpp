#include "store/error.h"

namespace kelvarin {

Error::Error(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

QString cannotWriteMessage(const QString& path) {
    return QStringLiteral("nach %1 kann nicht geschrieben werden").arg(path);
}

QString cannotOpenMessage(const QString& path) {
    return QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(path);
}

QString cannotCreateMessage(const QString& path) {
    return QStringLiteral("Datei %1 kann nicht erstellt werden").arg(path);
}

QString listIndexMessage(int index) {
    return QStringLiteral("Der Index der Liste überschreitet das Maximum (%1)").arg(index);
}

} // namespace kelvarin
