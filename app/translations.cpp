#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace kelvarin {

// A locale the program has no translation for keeps the source texts, Qt's
// own included: one window never speaks two languages.
Translations::Translations(const QLocale& locale) {
    if (!messages_.load(locale, QStringLiteral("kelvarin"), QStringLiteral("_"),
                        QStringLiteral(":/i18n")))
        return;
    QCoreApplication::installTranslator(&messages_);
    if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
}

Translations::~Translations() {
    QCoreApplication::removeTranslator(&messages_);
    QCoreApplication::removeTranslator(&qt_);
}

} // namespace kelvarin
