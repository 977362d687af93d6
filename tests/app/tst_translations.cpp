// The messages in the user's language: under a German locale the texts
// Kelvarin has always shown (its German messages included) and Qt's dialog
// buttons in German; under any other locale English throughout.

#include "app/translations.h"
#include "launcher/launch_command.h"
#include "main_window/main_window_fixture.h"
#include "store/error.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesFollowTheLocale_data();
    void messagesFollowTheLocale();
    void germanMessagesKeepTheirPlaceholders();
    void everyMessageIsInTheLocalesLanguage_data();
    void everyMessageIsInTheLocalesLanguage();
};

void TestTranslations::messagesFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("writeError"); // "@": the index file's path
    QTest::addColumn<QString>("listError");
    QTest::addColumn<QStringList>("buttons"); // of the question about unsaved changes
    QTest::addColumn<QString>("tooLong");     // the end of a write refused for a long name
    QTest::addColumn<QString>("ended");       // a status text

    QTest::newRow("German")
        << u"de_DE"_s << u"nach @ kann nicht geschrieben werden."_s
        << u"Der Index der Liste überschreitet das Maximum (-1)"_s
        << QStringList{u"Speichern"_s, u"Verwerfen"_s, u"Abbrechen"_s}
        << u"kann nicht geschrieben werden: der Dateiname ist zu lang für das Dateisystem"_s
        << u"DOSBox beendet: signal 11"_s;
    QTest::newRow("Austrian German")
        << u"de_AT"_s << u"nach @ kann nicht geschrieben werden."_s
        << u"Der Index der Liste überschreitet das Maximum (-1)"_s
        << QStringList{u"Speichern"_s, u"Verwerfen"_s, u"Abbrechen"_s}
        << u"kann nicht geschrieben werden: der Dateiname ist zu lang für das Dateisystem"_s
        << u"DOSBox beendet: signal 11"_s;
    QTest::newRow("English") << u"en_US"_s << u"Cannot write to @."_s
                             << u"The index of the list exceeds its maximum (-1)"_s
                             << QStringList{u"Save"_s, u"Discard"_s, u"Cancel"_s}
                             << u": the file name is too long for the file system"_s
                             << u"DOSBox ended: signal 11"_s;
    QTest::newRow("French: English")
        << u"fr_FR"_s << u"Cannot write to @."_s
        << u"The index of the list exceeds its maximum (-1)"_s
        << QStringList{u"Save"_s, u"Discard"_s, u"Cancel"_s}
        << u": the file name is too long for the file system"_s << u"DOSBox ended: signal 11"_s;
}

// A flag written by hand into an index that a folder blocks, as in the
// window; a status text in the same language.
void TestTranslations::messagesFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, writeError);
    QFETCH(QString, listError);
    QFETCH(QStringList, buttons);
    QFETCH(QString, tooLong);
    QFETCH(QString, ended);
    const Translations translations{QLocale(locale)};

    DataFolder folder;
    folder.makeFolder(u"projekt.INI"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.box(Names::chosenDosboxBox), Qt::LeftButton);
    QCOMPARE(window.messages.errors(),
             QStringList{writeError.replace(u'@', folder.path(u"projekt.INI"_s))});
    QCOMPARE(listIndexMessage(-1), listError);
    const QString refused = cannotWriteMessage(folder.path(QString(300, u'L')));
    QVERIFY2(refused.endsWith(tooLong), qPrintable(refused));
    QCOMPARE(endedOutcome(u"signal 11"_s), ended);

    QStringList shown;
    QTimer::singleShot(0, &window.form, [&shown] {
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (const auto button : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
            shown << box->button(button)->text().remove(u'&');
        QTest::keyClick(box, Qt::Key_Escape); // Escape answers Cancel
    });
    QCOMPARE(ui::askAboutUnsavedChanges(u"demo"_s, &window.form), ui::UnsavedAnswer::Back);
    QCOMPARE(shown, buttons);
}

namespace {

struct Message {
    QString context;
    QString source;
};

// The messages the translation file holds, as lupdate found them.
QList<Message> translatedMessages(const QString& tsFile) {
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(tsFile));
    QList<Message> messages;
    QXmlStreamReader reader(&file);
    QString context;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == "name"_L1)
            context = reader.readElementText();
        else if (reader.name() == "source"_L1)
            messages.append({context, reader.readElementText()});
    }
    if (reader.hasError())
        qFatal("%s: %s", qPrintable(tsFile), qPrintable(reader.errorString()));
    return messages;
}

// The placeholders of a message in the order they stand ("%1", "%L2", ...):
// the arguments a caller passes fill them in this order of their numbers.
QStringList placeholders(const QString& text) {
    static const QRegularExpression placeholder(u"%L?\\d+"_s);
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    return found;
}

} // namespace

// Each German text names the caller's arguments where the English one does:
// the same placeholders, each as often, in the same order (German needs no
// other order for any message so far). The texts are those the program
// loads, looked up by the sources of the translation file.
void TestTranslations::germanMessagesKeepTheirPlaceholders() {
    const QList<Message> messages = translatedMessages(QStringLiteral(KELVARIN_TS_FILE));
    QVERIFY(messages.size() > 50);
    const Translations translations{QLocale(u"de_DE"_s)};
    qsizetype german = 0;
    for (const Message& message : messages) {
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        const QString translated = QCoreApplication::translate(context, source);
        german += translated != message.source;
        QVERIFY2(placeholders(translated) == placeholders(message.source),
                 qPrintable(message.source + u" -> "_s + translated));
    }
    // The German texts were loaded, not the sources returned.
    QVERIFY(german > 0);
}

void TestTranslations::everyMessageIsInTheLocalesLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("german");
    QTest::newRow("German") << u"de_DE"_s << true;
    QTest::newRow("Swiss German") << u"de_CH"_s << true;
    QTest::newRow("English") << u"en_GB"_s << false;
    QTest::newRow("French: English") << u"fr_FR"_s << false;
}

// Under a German locale every message reads in German: none is left as its
// English source, but for those whose words are the same in both; under any
// other locale every message is its English source.
void TestTranslations::everyMessageIsInTheLocalesLanguage() {
    QFETCH(QString, locale);
    QFETCH(bool, german);
    const QStringList sameInBoth{u"%1 in %2"_s, u"Name"_s, u"Emulator"_s};
    const QList<Message> messages = translatedMessages(QStringLiteral(KELVARIN_TS_FILE));
    const Translations translations{QLocale(locale)};
    QStringList wrong;
    for (const Message& message : messages) {
        const QString shown = QCoreApplication::translate(message.context.toUtf8().constData(),
                                                          message.source.toUtf8().constData());
        const bool english = shown == message.source;
        if (german ? english && !sameInBoth.contains(message.source) : !english)
            wrong << message.source + u" -> "_s + shown;
    }
    QCOMPARE(wrong, QStringList());
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
