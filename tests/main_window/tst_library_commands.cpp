// The main window's commands of the library: Favourite, Tags..., Set
// picture... and Extras..., each stored in the project's section of the
// index; the extras panel lists what came with the game in plain text and
// opens it with the desktop's own program (a stand-in xdg-open records it).

#include "dialogs/tags_dialog.h"
#include "library_window/extras_panel.h"
#include "main_window_fixture.h"
#include "support/search_path.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// A game folder with a manual, and the list of two projects whose targets
// are in it.
void writeGames(const DataFolder& data) {
    data.write(u"game/QUEST.EXE"_s, "MZ");
    data.write(u"game/MANUAL.PDF"_s, "%PDF");
    data.write(u"projekt.dat"_s, "Quest\r\nRacer\r\n");
    // Quest points at the program in game, so its folder can be searched for extras, while Racer
    // has an empty filedir. The list order makes Quest row 0 and Racer row 1 for clickEntry.
    data.write(u"projekt.INI"_s,
               "[Quest]\r\nfiledir=" + QFile::encodeName(data.path(u"game/QUEST.EXE"_s)) +
                   "\r\nlang=0\r\n[Racer]\r\nfiledir=\r\n");
}

// A stand-in for the desktop's opener: it writes its arguments into a file
// beside it.
struct StandInOpener {
    // The folder has to be declared first: record and searchPath are initialised from it, and
    // members are destroyed in reverse order, so it outlives both.
    QTemporaryDir bin;
    QString record = bin.filePath(u"opened"_s);
    SearchPath searchPath{bin.path()};

    StandInOpener() {
        const QString script = bin.filePath(u"xdg-open"_s);
        // printf writes one line per argument and >> appends, so a second launch or a split path
        // would show up as extra lines. The record does not exist until the script has run.
        writeBytes(script,
                   "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(record) + "'\n");
        // Without the execute bit the script could not be started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray opened() const { return readBytes(record); }
};

// Runs `answer` on the modal window once it is shown, then waits for it to
// close.
template <typename Window> void whenShown(const std::function<void(Window&)>& answer) {
    // The zero timer fires once an event loop runs, which is the modal window's own, so callers
    // queue the answer before they open the window. The function has returned by then, hence the
    // copy of answer in the capture.
    QTimer::singleShot(0, [answer] {
        Window* window = nullptr;
        QTRY_VERIFY((window = qobject_cast<Window*>(QApplication::activeModalWidget())));
        answer(*window);
    });
}

} // namespace

// Most slots drive the whole window through the harness; the last two tests build an ExtrasPanel
// on a ProjectLibrary without it. Each test writes its own data folder before the objects that
// read it are made.
class TestLibraryCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void favouriteIsStoredAndShownPerProject();
    void tagsAreTypedAndStored();
    void setPictureOffersTheNewestScreenshot();
    void extrasAreListedAndOpenedWithTheDesktop();
    void hostileNamesAreShownAsPlainText_data();
    void hostileNamesAreShownAsPlainText();
    void extrasAddedAndRemovedInThePanel();
};

void TestLibraryCommands::favouriteIsStoredAndShownPerProject() {
    DataFolder data;
    writeGames(data);
    MainWindowHarness harness;
    QVERIFY(harness.start());
    QAction* favourite = harness.form.findChild<QAction*>(QLatin1String("favouriteProject"));
    harness.clickEntry(0);
    QVERIFY(favourite->isEnabled());
    QVERIFY(!favourite->isChecked());
    favourite->trigger();
    QVERIFY(favourite->isChecked());
    QCOMPARE(iniValue(data.read(u"projekt.INI"_s), "Quest", "favourite"), QByteArray("1"));
    // Racer has no mark, so the action has to follow the selection: unchecked here, checked again
    // on the return to Quest.
    harness.clickEntry(1);
    QVERIFY(!favourite->isChecked());
    harness.clickEntry(0);
    QVERIFY(favourite->isChecked());
    favourite->trigger();
    // Taking the mark back removes the key from the section instead of storing a 0.
    QCOMPARE(iniValue(data.read(u"projekt.INI"_s), "Quest", "favourite"), std::nullopt);
    QVERIFY(harness.messages.errors().isEmpty());
}

void TestLibraryCommands::tagsAreTypedAndStored() {
    DataFolder data;
    writeGames(data);
    MainWindowHarness harness;
    QVERIFY(harness.start());
    harness.clickEntry(1);
    whenShown<TagsDialog>([](TagsDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(TagsDialog::ObjectNames::tagsEdit));
        // The text is cut at the commas and trimmed, and the empty part after the last comma is
        // dropped, which leaves two tags. The markup stays as typed.
        edit->setText(u"Racing, <b>Fast</b> ,"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    harness.form.findChild<QAction*>(QLatin1String("tagProject"))->trigger();
    QCOMPARE(harness.form.session().library()->entryOf(u"Racer"_s).tags,
             (QStringList{u"Racing"_s, u"<b>Fast</b>"_s}));

    // Cancel keeps them.
    whenShown<TagsDialog>([](TagsDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(TagsDialog::ObjectNames::tagsEdit));
        // The dialog opens with the stored tags joined by a comma and a blank, so the stray comma
        // of the first entry is gone.
        QCOMPARE(edit->text(), u"Racing, <b>Fast</b>"_s);
        edit->setText(u"Other"_s);
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    harness.form.findChild<QAction*>(QLatin1String("tagProject"))->trigger();
    QCOMPARE(harness.form.session().library()->entryOf(u"Racer"_s).tags,
             (QStringList{u"Racing"_s, u"<b>Fast</b>"_s}));
}

void TestLibraryCommands::setPictureOffersTheNewestScreenshot() {
    DataFolder data;
    writeGames(data);
    data.write(u"captures/Quest/quest_000.png"_s, "old");
    data.write(u"captures/Quest/quest_001.png"_s, "new");
    QFile older(data.path(u"captures/Quest/quest_000.png"_s));
    QVERIFY(older.open(QIODevice::ReadWrite));
    // Both pictures are written within moments of each other, so their times could be equal.
    // Setting the first back by 60 seconds makes quest_001 clearly the newest. setFileTime needs
    // the file open, and ReadWrite keeps its contents.
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
    older.close();
    MainWindowHarness harness;
    QVERIFY(harness.start());
    harness.clickEntry(0);
    // The answers are used up in order: the first picker is cancelled, the second returns the
    // older picture although the newer one is suggested.
    harness.pickers->fileAnswers = {std::nullopt, data.path(u"captures/Quest/quest_000.png"_s)};
    harness.form.findChild<QAction*>(QLatin1String("setPicture"))->trigger();
    QCOMPARE(harness.pickers->initialPaths,
             QStringList{QDir(data.path()).filePath(u"captures/Quest/quest_001.png"_s)});
    QCOMPARE(iniValue(data.read(u"projekt.INI"_s), "Quest", "picture"), std::nullopt);
    harness.form.findChild<QAction*>(QLatin1String("setPicture"))->trigger();
    QCOMPARE(harness.form.session().library()->entryOf(u"Quest"_s).picture,
             QFileInfo(data.path(u"captures/Quest/quest_000.png"_s)).absoluteFilePath());
}

void TestLibraryCommands::extrasAreListedAndOpenedWithTheDesktop() {
    // The opener comes before the window, so its search path is in place during the whole run and
    // is undone after the window is gone.
    const StandInOpener opener;
    DataFolder data;
    writeGames(data);
    MainWindowHarness harness;
    QVERIFY(harness.start());
    harness.clickEntry(0);
    const QString manual = QFileInfo(data.path(u"game/MANUAL.PDF"_s)).canonicalFilePath();
    QStringList shown;
    whenShown<ExtrasWindow>([&shown](ExtrasWindow& window) {
        auto* list = window.findChild<QListWidget*>(QLatin1String(ExtrasPanel::ObjectNames::list));
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        // No row is selected by the test, so the button has to act on the row the panel made
        // current itself.
        QTest::mouseClick(
            window.findChild<QPushButton*>(QLatin1String(ExtrasPanel::ObjectNames::openButton)),
            Qt::LeftButton);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    harness.form.findChild<QAction*>(QLatin1String("showExtras"))->trigger();
    QCOMPARE(shown, QStringList{u"Manual: MANUAL.PDF"_s});
    // The script runs as a process of its own. The shell creates the record before printf fills
    // it, so the existence and the content are waited for separately.
    QTRY_VERIFY(QFileInfo::exists(opener.record));
    QTRY_COMPARE(opener.opened(), QFile::encodeName(manual) + '\n');
    QVERIFY(harness.messages.errors().isEmpty());
}

void TestLibraryCommands::hostileNamesAreShownAsPlainText_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::newRow("markup") << u"<i>Manual<i> & <img src=x>.pdf"_s
                            << u"Manual: <i>Manual<i> & <img src=x>.pdf"_s;
    // The escape character becomes the four visible characters \x1b, and the printable rest of the
    // sequence stays as it is.
    QTest::newRow("escape sequence")
        << u"\x1b[31mREADME.TXT"_s << u"Document: \\x1b[31mREADME.TXT"_s;
    // Both control characters are spelled out, the line feed as \x0a, and the name is still
    // recognised as a map.
    QTest::newRow("bell and line feed") << u"map\x07\n.gif"_s << u"Map: map\\x07\\x0a.gif"_s;
    QTest::newRow("entity") << u"&lt;help&gt;.htm"_s << u"Help: &lt;help&gt;.htm"_s;
}

void TestLibraryCommands::hostileNamesAreShownAsPlainText() {
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    DataFolder data;
    writeGames(data);
    data.write(u"game/"_s + fileName, "x");
    data.write(u"game/MANUAL.PDF"_s, "%PDF");
    // With the manual gone the file under test is the one extra left beside the program, which is
    // why the list must hold exactly one row.
    QFile::remove(data.path(u"game/MANUAL.PDF"_s));
    const StorePaths paths = StorePaths::fromStartDir(data.path());
    ProjectLibrary library(paths);
    ExtrasPanel panel(&library, [](const QString&) { return std::nullopt; });
    panel.showProject(u"Quest"_s);
    auto* list = panel.findChild<QListWidget*>(QLatin1String(ExtrasPanel::ObjectNames::list));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), shown);
    // The tool tip shows the path as it is, never as markup.
    const QString tip = list->item(0)->toolTip();
    // A path with <i> in it passes if Qt would take the tip for plain text, or if the tip no
    // longer holds the raw tag.
    QVERIFY2(!Qt::mightBeRichText(tip) || !tip.contains(u"<i>"_s), qPrintable(tip));
    QVERIFY(!tip.contains(QChar(0x1b)));
}

void TestLibraryCommands::extrasAddedAndRemovedInThePanel() {
    DataFolder data;
    writeGames(data);
    data.write(u"scans/wheel.jpg"_s, "jpg");
    const StorePaths paths = StorePaths::fromStartDir(data.path());
    ProjectLibrary library(paths);
    QStringList offered;
    const QString wheel = QFileInfo(data.path(u"scans/wheel.jpg"_s)).absoluteFilePath();
    // This stands in for the file picker: it notes the folder the panel proposes and answers with
    // a picture that lies outside the game folder.
    ExtrasPanel panel(&library, [&](const QString& folder) {
        offered << folder;
        return std::optional(wheel);
    });
    panel.showProject(u"Quest"_s);
    auto* list = panel.findChild<QListWidget*>(QLatin1String(ExtrasPanel::ObjectNames::list));
    const auto texts = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text();
        return shown;
    };
    QTest::mouseClick(
        panel.findChild<QPushButton*>(QLatin1String(ExtrasPanel::ObjectNames::addButton)),
        Qt::LeftButton);
    QCOMPARE(offered, QStringList{QFileInfo(data.path(u"game"_s)).canonicalFilePath()});
    QCOMPARE(texts(), (QStringList{u"Manual: MANUAL.PDF"_s, u"Code wheel: wheel.jpg"_s}));
    // Row 0 is the manual that was found in the folder, row 1 the picture just added. Removing a
    // found file has to be remembered in the entry, as removedExtras shows.
    list->setCurrentRow(0);
    QTest::mouseClick(
        panel.findChild<QPushButton*>(QLatin1String(ExtrasPanel::ObjectNames::removeButton)),
        Qt::LeftButton);
    QCOMPARE(texts(), QStringList{u"Code wheel: wheel.jpg"_s});
    QCOMPARE(library.entryOf(u"Quest"_s).removedExtras,
             QStringList{QFileInfo(data.path(u"game/MANUAL.PDF"_s)).canonicalFilePath()});
}

// The macro supplies main with a QApplication. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLibraryCommands)
#include "tst_library_commands.moc"
