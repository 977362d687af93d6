// The messages in the user's language: under a German locale the texts
// Kelvarin has always shown (its German messages included) and Qt's dialog
// buttons in German; under any other locale English throughout.

#include "app/translations.h"
#include "emulator/drive_lines.h"
#include "emulator/project_check.h"
#include "import/import_planner.h"
#include "launcher/launch_command.h"
#include "main_window/main_window_fixture.h"
#include "store/error.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

class TestTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messagesFollowTheLocale_data();
    void messagesFollowTheLocale();
    void menuEntriesFollowTheLocale_data();
    void menuEntriesFollowTheLocale();
    void germanMessagesKeepTheirPlaceholders();
    void everyMessageIsInTheLocalesLanguage_data();
    void everyMessageIsInTheLocalesLanguage();
    void everyTextOfTheSourcesIsTranslated();
    void plainMessagesFollowTheLocale_data();
    void plainMessagesFollowTheLocale();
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

void TestTranslations::menuEntriesFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("caption"); // of "Install from disc..."
    QTest::addColumn<QString>("tipStart");
    QTest::newRow("German") << u"de_DE"_s << u"Von Disc installieren..."_s << u"Ein Projekt"_s;
    QTest::newRow("English") << u"en_US"_s << u"Install from disc..."_s << u"A project"_s;
}

// A menu entry with a translation reads in the user's language, its status
// tip too.
void TestTranslations::menuEntriesFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, caption);
    QFETCH(QString, tipStart);
    const Translations translations{QLocale(locale)};
    DataFolder folder;
    MainWindowHarness window;
    auto* install = window.form.findChild<QAction*>(u"installFromDisc"_s);
    QVERIFY(install);
    QCOMPARE(install->text(), caption);
    QVERIFY2(install->statusTip().startsWith(tipStart), qPrintable(install->statusTip()));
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
    const QStringList sameInBoth{u"%1 in %2"_s, u"%1 in [%2]"_s, u"Name"_s, u"Emulator"_s};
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

namespace {

// A string literal of a source file and the line it starts on; adjacent
// literals are one, as the compiler joins them.
struct Literal {
    int line;
    QString text;
    bool translated; // the text of a translate(), tr() or QT_TRANSLATE_NOOP()
};

// The literals of C++ source text: comments, preprocessor lines and
// character literals skipped, escapes read, raw strings taken as written.
class LiteralReader {
public:
    explicit LiteralReader(QString text)
        : text_(std::move(text)) {}

    QList<Literal> literals() {
        QList<Literal> found;
        QStringList words;         // the identifiers and punctuation since the last literal
        bool afterContext = false; // the last literal was a translation's context
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            if (c == u'\n' || c.isSpace()) {
                line_ += c == u'\n';
                ++at_;
            } else if (text_.mid(at_, 2) == "//"_L1 || isLineStart(u'#')) {
                skipPast(u"\n"_s, false);
            } else if (text_.mid(at_, 2) == "/*"_L1) {
                skipPast(u"*/"_s, true);
            } else if (c == u'\'' && (at_ == 0 || !text_[at_ - 1].isDigit())) {
                quoted(u'\'');
            } else if (startsString()) {
                const int line = line_;
                QString joined;
                while (startsString()) {
                    joined += stringLiteral();
                    skipBlanks();
                }
                const bool context =
                    opensTranslation(words, {u"translate"_s, u"QT_TRANSLATE_NOOP"_s});
                found.append({line, joined,
                              context || opensTranslation(words, {u"tr"_s}) ||
                                  (afterContext && words == QStringList{u","_s})});
                afterContext = context;
                words.clear();
            } else if (c.isLetterOrNumber() || c == u'_') {
                const qsizetype begin = at_;
                while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == u'_'))
                    ++at_;
                words.append(text_.mid(begin, at_ - begin));
            } else {
                words.append(QString(c));
                ++at_;
            }
        }
        return found;
    }

private:
    // Whether the words before a literal are one of `functions` and its
    // opening parenthesis: translate("context", ...), tr("text").
    static bool opensTranslation(const QStringList& words, const QStringList& functions) {
        const qsizetype n = words.size();
        return n >= 2 && words[n - 1] == "("_L1 && functions.contains(words[n - 2]);
    }

    bool isLineStart(QChar c) const {
        return text_[at_] == c && (at_ == 0 || text_[at_ - 1] == u'\n');
    }
    bool startsString() const {
        const QString head = text_.mid(at_, 3);
        return head.startsWith(u'"') || head.startsWith("R\""_L1) || head.startsWith("u\""_L1) ||
               head.startsWith("uR\""_L1);
    }
    void skipPast(const QString& end, bool countLines) {
        const qsizetype found = text_.indexOf(end, at_);
        const qsizetype next = found < 0 ? text_.size() : found + (countLines ? end.size() : 0);
        line_ += int(text_.mid(at_, next - at_).count(u'\n'));
        at_ = next;
    }
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_].isSpace())
            line_ += text_[at_++] == u'\n';
    }
    QString quoted(QChar quote) {
        QString text;
        for (++at_; at_ < text_.size() && text_[at_] != quote; ++at_) {
            if (text_[at_] == u'\\') {
                const QChar escaped = text_[++at_];
                text += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
            } else {
                text += text_[at_];
            }
        }
        ++at_;
        return text;
    }
    QString stringLiteral() {
        if (text_[at_] == u'u')
            ++at_;
        QString text;
        if (text_[at_] == u'R') {
            const qsizetype open = text_.indexOf(u'(', at_);
            const QString end = u")"_s + text_.mid(at_ + 2, open - at_ - 2) + u'"';
            const qsizetype close = text_.indexOf(end, open);
            text = text_.mid(open + 1, close - open - 1);
            line_ += int(text.count(u'\n'));
            at_ = close + end.size();
        } else {
            text = quoted(u'"');
        }
        while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == u'_'))
            ++at_; // a suffix such as _s or _L1
        return text;
    }

    QString text_;
    qsizetype at_ = 0;
    int line_ = 1;
};

// Whether a text reads as words a user would read: two words, a capitalised
// word standing alone ("Settings..."), a word in parentheses ("(none)"), a
// word beside a placeholder or a number ("Skipped %1", "1 problem").
bool readsAsWords(const QString& text) {
    static const QRegularExpression words(
        uR"([A-Za-z]{2,}[,;:]? [A-Za-z("]|^&?[A-Z][a-z]{2,}(\.\.\.)?$|\([a-z]{3,}[a-z ]*\))"
        uR"(|[A-Za-z]{2,} %\d|%\d[,;:.]? [a-z]{2,}|^\d+ [a-z]{3,})"_s);
    return words.match(text).hasMatch();
}

// The sources' texts that read as words but are no messages, each with why.
// Files whose every such text is of that kind are named whole.
const QStringList notMessageFiles{
    // The main window's captions and hints, and its command table's, are
    // those of the window as it is specified, in English like its layout.
    u"main_window/main_window_layout.cpp"_s,
    u"main_window/window_actions.cpp"_s,
    u"main_window/emulator_bar.cpp"_s,
    // Rule names, not texts: sections of emulators, the reader's tables.
    u"emulator/conf_reader.cpp"_s,
};
const QStringList notMessages{
    // Formats of files and answers the program reads back or another program reads.
    u"kelvarin journal 1"_s,
    u"kelvarin session record 1"_s,
    u"Possible values:"_s,
    u"auto %1"_s,
    u"%1, protected mode %2"_s,
    u"local directory "_s,
    u"echo BOOT"_s,
    u"yyyy-MM-dd HH:mm:ss"_s,
    u" label \""_s,
    u"ide, primary"_s,
    u"DOSBox Staging"_s,
    u"dosbox staging"_s,
    u"EL TORITO SPECIFICATION"_s, // a CD's boot record names itself so
    // DOS commands of the install's proof run.
    u"if exist %1 echo found> %2FOUND.TXT"_s,
    u"echo begun> %1BEGUN.TXT"_s,
    // Stored words: the language button's "File", an imported project's
    // first name, a writer's name in its policy, the name `--program` takes
    // for a project's setup program.
    u"File"_s,
    u"Setup"_s,
    u"Imported"_s,
    u"Save"_s,
    u"settings view"_s,
    u"autoexec editor"_s,
    // The emulator's help texts are its own, in English; this one stands
    // beside them in the settings view.
    u"Deprecated, still applied where it is set: it then stands for cpu_cycles and "
    "cpu_cycles_protected."_s,
    // A desktop entry holds the text desktops show in every language.
    u"Comment=Starts this Kelvarin project in DOSBox"_s,
    // Names of programs, fonts and object names.
    u"Kelvarin"_s,
    u"MS Sans Serif"_s,
    u"Content"_s,
    // The captions of the windows as they are specified (about box, name
    // dialog, delete confirmation, autoexec editor), and the main window's
    // hints the window sets as it changes.
    u"Info"_s,
    u"Made by the Kelvarin developers"_s,
    u"DOSBox front end"_s,
    u"Freeware"_s,
    u"Version"_s,
    u"Copyright"_s,
    u"Comments"_s,
    u"Check"_s,
    u"Do you really want to DELETE it ?"_s,
    u"&Yes"_s,
    u"Dialog"_s,
    u"Name of the Projekt"_s,
    u"Cancel"_s,
    u"Autoexec"_s,
    u"Close"_s,
    u"%1 of %2 projects shown"_s,
    u"active project"_s,
    u"Path of your game directory/file"_s,
    // What only a failed build or a failed check of the program shows.
    u"no such setting"_s,
};

bool isNotAMessage(const QString& text) {
    static const QRegularExpression fileHeader(u"^kelvarin [a-z ]+ \\d+$"_s);
    if (text.contains(u"^"_s) && text.contains(u"("_s))
        return true; // a regular expression
    if (fileHeader.match(text).hasMatch())
        return true; // the first line of a file Kelvarin writes and reads

    return std::ranges::any_of(notMessages, [&text](const QString& known) {
        return text == known || (known.size() > 12 && text.contains(known));
    });
}

} // namespace

// Every text of the program's sources that reads as words is a translated
// message, or one of the texts named above that are no messages: a message
// written as a plain literal (QStringLiteral, u""_s) stays English under a
// German locale.
void TestTranslations::everyTextOfTheSourcesIsTranslated() {
    QFile list(QStringLiteral(KELVARIN_MESSAGE_SOURCES));
    QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), KELVARIN_MESSAGE_SOURCES);
    const QString sourceDir = QStringLiteral(KELVARIN_SOURCE_DIR) + u'/';
    QStringList untranslated;
    qsizetype files = 0;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line).trimmed();
        if (path.isEmpty() || notMessageFiles.contains(QString(path).remove(sourceDir)))
            continue;
        QFile source(path);
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        for (const Literal& literal : LiteralReader(QString::fromUtf8(source.readAll())).literals())
            if (!literal.translated && readsAsWords(literal.text) && !isNotAMessage(literal.text))
                untranslated << u"%1:%2: %3"_s.arg(QString(path).remove(sourceDir))
                                    .arg(literal.line)
                                    .arg(literal.text);
    }
    QVERIFY(files > 100);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void TestTranslations::plainMessagesFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("shown"); // an import's refusal, a verdict, a warning, a drive's
    const QStringList german{u"es gibt ihn nicht"_s, u"außerhalb der aufgeführten Werte"_s,
                             u"machine: \"amiga\" ist keiner von cga, vga; der Emulator nimmt "
                             "vielleicht seinen Standardwert"_s,
                             u"nur ein Laufwerk kann starten"_s};
    const QStringList english{u"it does not exist"_s, u"outside listed values"_s,
                              u"machine: \"amiga\" is not one of cga, vga; the emulator may use "
                              "its default"_s,
                              u"only one drive can boot"_s};
    QTest::newRow("German") << u"de_DE"_s << german;
    QTest::newRow("Swiss German") << u"de_CH"_s << german;
    QTest::newRow("English") << u"en_GB"_s << english;
    QTest::newRow("French: English") << u"fr_FR"_s << english;
}

// Messages the lower floors build (import, check, settings view, drives)
// read in the locale's language.
void TestTranslations::plainMessagesFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QStringList, shown);
    const Translations translations{QLocale(locale)};
    const QTemporaryDir folder;
    const QList<ImportPlan> plans = planImport(folder.filePath(u"gone"_s), folder.path());
    QCOMPARE(plans.size(), 1);
    QVERIFY2(plans.constFirst().problem.endsWith(shown[0]), qPrintable(plans.constFirst().problem));
    QCOMPARE(verdictText(Verdict::OutsideListed), shown[1]);
    LearnedConfiguration learned;
    learned.keys = {{"dosbox", "machine", "vga", u"The machine."_s, {"cga", "vga"}}};
    SettingsTable table(learned, {}, Dosbox074);
    table.edit(0, "amiga");
    QCOMPARE(table.warning(0), shown[2]);
    const ProjectDrives drives{{'A', DriveKind::FloppyImage, {"/a.img"}, {}, {}, true},
                               {'C', DriveKind::HardDiskImage, {"/c.img"}, {}, {}, true}};
    QCOMPARE(driveLines(drives, Dosbox074).problem, shown[3]);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
