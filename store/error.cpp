/*
 * Builds errors that hold their text as a QString and as UTF-8, so that what() only hands out a
 * pointer, and words the messages they carry.
 */
#include "store/error.h"

#include <QCoreApplication>

namespace kelvarin {

// The UTF-8 copy is made from message_, as the parameter is moved from by then; message_ must stay
// declared before utf8_.
Error::Error(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

QString cannotWriteMessage(const QString& path) {
    // The path goes in after translate, which looks up the fixed text with its %1.
    return QCoreApplication::translate("kelvarin", "Cannot write to %1").arg(path);
}

QString cannotOpenMessage(const QString& path) {
    return QCoreApplication::translate("kelvarin", "Cannot open the file %1").arg(path);
}

QString cannotCreateMessage(const QString& path) {
    return QCoreApplication::translate("kelvarin", "Cannot create the file %1").arg(path);
}

QString listIndexMessage(int index) {
    return QCoreApplication::translate("kelvarin", "The index of the list exceeds its maximum (%1)")
        .arg(index);
}

} // namespace kelvarin
