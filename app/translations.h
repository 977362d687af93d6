#pragma once
// The program's messages in the user's language: German under a German
// locale, where they read as they always have, and the English source texts
// under any other. Qt's own texts (the buttons of its dialogs) are in the
// same language as the messages.

#include <QTranslator>

class QLocale;

namespace kelvarin {

// Installs the translations for `locale` while it lives.
class Translations {
public:
    explicit Translations(const QLocale& locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator qt_;
    QTranslator messages_;
};

} // namespace kelvarin
