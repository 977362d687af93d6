// Install from disc in the window: the command in the Project menu, the
// drop's choice between Install and Import, and whole installs through the
// dialog from CD images the test makes with xorriso, run by the real DOSBox
// 0.74-3 headless: the project made and selected, its proof shown, a cancel
// and a failure that leave the data folder as it was, names from the disc
// shown as plain text.

#include "dialogs/import_preview.h"
#include "dialogs/install_dialog.h"
#include "launcher/stand_in_emulator.h"
#include "main_window_fixture.h"
#include "support/disc_images.h"
#include "support/headless_environment.h"

#include <QComboBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;
using Names = InstallDialog::ObjectNames;
using Files = QMap<QString, QByteArray>; // an entry's path and bytes

namespace {

// A DOS batch file: CR LF line ends.
QByteArray batch(const QByteArray& lines) {
    QByteArray text = lines;
    text.replace("\n", "\r\n");
    return text;
}

// The installer of the measured case: makes C:\QUEST, copies the game and
// its setup program from the CD and writes the CD's letter into the game's
// configuration.
const DiscFiles questDisc{
    {u"SETUP.BAT"_s, batch("@echo off\nmd C:\\QUEST\ncopy D:\\GAME\\*.BAT C:\\QUEST\n"
                           "echo CDPATH=D:\\GAME> C:\\QUEST\\QUEST.CFG\n")},
    {u"GAME/PLAY.BAT"_s, batch("@echo off\nif exist D:\\GAME\\PLAY.BAT echo CD on D:>> "
                               "C:\\QUEST\\PLAYS.TXT\nexit\n")},
    {u"GAME/SETUP.BAT"_s, batch("@echo off\necho sound set\n")},
};

// Every entry below the folder, hidden ones and folders too, with a file's
// bytes: what a cancelled install must leave as it was.
Files entriesUnder(const QString& root) {
    Files entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(root).relativeFilePath(path),
                       it.fileInfo().isDir() ? QByteArray("(folder)") : readBytes(path));
    }
    return entries;
}

// The paths dropped onto the window, as a file manager drops them.
void drop(QWidget& window, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Past QApplication, which hands a drop only to the target of a drag
    // its drag manager runs.
    static_cast<QObject&>(window).event(&event);
    QVERIFY(event.isAccepted());
}

template <typename Widget> Widget* in(QWidget* window, const char* name) {
    auto* widget = window->findChild<Widget*>(named(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

QStringList itemTexts(QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

class TestInstallWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandFollowsImportInTheProjectMenu();
    void dropOffersInstallBesideImport_data();
    void dropOffersInstallBesideImport();
    void installsFromAnIsoIntoASelectedProject();
    void cancelWhileTheInstallerRunsLeavesTheDataFolder();
    void failuresAreNamedAndLeaveTheDataFolder_data();
    void failuresAreNamedAndLeaveTheDataFolder();
    void namesFromTheDiscAreShownAsPlainText();
    void discsWithoutAnInstallerOfferWhatTheyNeed_data();
    void discsWithoutAnInstallerOfferWhatTheyNeed();

private:
    std::unique_ptr<QTemporaryDir> discs_;
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<HeadlessEnvironment> headless_;
};

void TestInstallWindow::init() {
    discs_ = std::make_unique<QTemporaryDir>();
    home_ = std::make_unique<QTemporaryDir>();
    headless_ = std::make_unique<HeadlessEnvironment>(home_->path());
}

void TestInstallWindow::cleanup() {
    headless_.reset();
    home_.reset();
    discs_.reset();
}

// The command is the Project menu's, after the imports, and enabled in the
// states New is.
void TestInstallWindow::commandFollowsImportInTheProjectMenu() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    auto* bar = window.find<QMenuBar>(MainWindow::ObjectNames::menuBar);
    QMenu* projectMenu = bar->actions().constFirst()->menu();
    QCOMPARE(projectMenu->title(), u"&Project"_s);
    QStringList ids;
    for (const QAction* entry : projectMenu->actions())
        ids << entry->objectName();
    const qsizetype place = ids.indexOf(u"installFromDisc"_s);
    QVERIFY(place > 0);
    QCOMPARE(ids[place - 1], u"importFolder"_s);
    QAction* install = projectMenu->actions()[place];
    QCOMPARE(install->text(), u"Install from disc..."_s);
    QVERIFY(install->isEnabled());

    window.newProject(u"fresh"_s);
    QCOMPARE(install->isEnabled(), window.button(MainWindow::ObjectNames::newButton)->isEnabled());
    QVERIFY(!install->isEnabled());
}

void TestInstallWindow::dropOffersInstallBesideImport_data() {
    QTest::addColumn<QStringList>("dropped"); // in the discs' folder
    QTest::addColumn<QString>("choice");      // of the drop menu; empty: no menu expected
    QTest::addColumn<QString>("opened");      // the window that opens; empty: none
    QTest::newRow("an ISO: Install")
        << QStringList{u"quest.iso"_s} << u"Install from disc..."_s << u"install"_s;
    QTest::newRow("an ISO: Import") << QStringList{u"quest.iso"_s} << u"Import..."_s << u"import"_s;
    QTest::newRow("an ISO: Escape") << QStringList{u"quest.iso"_s} << u"Escape"_s << QString();
    QTest::newRow("a floppy image and a CUE: Install")
        << QStringList{u"disk1.img"_s, u"quest.cue"_s} << u"Install from disc..."_s << u"install"_s;
    QTest::newRow("a disc folder: Install")
        << QStringList{u"folder"_s} << u"Install from disc..."_s << u"install"_s;
    QTest::newRow("an archive: imported at once")
        << QStringList{u"game.zip"_s} << QString() << u"import"_s;
    QTest::newRow("an ISO and an archive: imported at once")
        << QStringList{u"quest.iso"_s, u"game.zip"_s} << QString() << u"import"_s;
}

void TestInstallWindow::dropOffersInstallBesideImport() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, choice);
    QFETCH(QString, opened);
    DataFolder folder;
    makeIso(discs_->filePath(u"quest.iso"_s), discs_->path(), questDisc);
    if (QTest::currentTestFailed())
        return;
    writeBytes(discs_->filePath(u"quest.cue"_s), cueSheet(u"quest.iso"_s));
    makeFloppy(discs_->filePath(u"disk1.img"_s), discs_->path(),
               {{u"INSTALL.BAT"_s, batch("@echo off\n")}});
    if (QTest::currentTestFailed())
        return;
    writeBytes(discs_->filePath(u"game.zip"_s), "PK\x05\x06" + QByteArray(18, '\0'));
    QDir(discs_->path()).mkpath(u"folder"_s);
    writeBytes(discs_->filePath(u"folder/SETUP.BAT"_s), batch("@echo off\n"));
    QStringList paths;
    for (const QString& name : dropped)
        paths << discs_->filePath(name);
    MainWindowHarness window;
    QVERIFY(window.start());

    QString menuShown;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuShown = menu->objectName();
        QStringList captions;
        for (QAction* entry : menu->actions())
            captions << entry->text();
        QCOMPARE(captions, (QStringList{u"Install from disc..."_s, u"Import..."_s}));
        if (choice == u"Escape"_s) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction* entry : menu->actions())
            if (entry->text() == choice)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
    drop(window.form, paths);
    QCoreApplication::processEvents();

    QCOMPARE(menuShown, choice.isEmpty() ? QString() : u"DropMenu"_s);
    auto* install = window.form.findChild<InstallDialog*>();
    auto* import = window.form.findChild<ImportPreview*>();
    QCOMPARE(install != nullptr, opened == u"install"_s);
    QCOMPARE(import != nullptr, opened == u"import"_s);
    if (install) {
        QVERIFY(install->isVisible());
        QCOMPARE(install->page(), InstallDialog::Discs);
        install->reject();
    }
    if (import)
        import->close();
}

// The measured case through the dialog: the installer runs in DOSBox while
// the dialog waits, the created files and the game's program are offered,
// a listed name is refused, the proof runs the program, and Play starts the
// project, selected in the main window, with the CD on the letter the
// installer saw.
void TestInstallWindow::installsFromAnIsoIntoASelectedProject() {
    DataFolder folder;
    folder.write(u"projekt.dat"_s, "Quest\r\n");
    makeIso(discs_->filePath(u"Quest.iso"_s), discs_->path(), questDisc);
    if (QTest::currentTestFailed())
        return;
    MainWindowHarness window;
    QVERIFY(window.start());

    window.form.installPaths({discs_->filePath(u"Quest.iso"_s)});
    auto* dialog = window.form.findChild<InstallDialog*>();
    QVERIFY(dialog);
    QCOMPARE(window.messages.errors(), QStringList());
    auto* drives = in<QTableWidget>(dialog, Names::drives);
    QCOMPARE(drives->rowCount(), 1);
    QCOMPARE(drives->item(0, 0)->text(), u"D:"_s);
    QCOMPARE(drives->item(0, 1)->text(), discs_->filePath(u"Quest.iso"_s));
    QCOMPARE(itemTexts(in<QListWidget>(dialog, Names::installers)).value(0), u"D:\\SETUP.BAT"_s);
    QVERIFY(in<QPushButton>(dialog, Names::installButton)->isVisible());
    QVERIFY(!in<QPushButton>(dialog, Names::bootButton)->isVisible());

    InstallDialog::Page pageWhileRunning = InstallDialog::Discs;
    QString waitingText;
    QTimer::singleShot(0, dialog, [&] {
        pageWhileRunning = dialog->page();
        waitingText = in<QLabel>(dialog, Names::waiting)->text();
    });
    in<QPushButton>(dialog, Names::installButton)->click(); // returns when DOSBox has ended
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(pageWhileRunning, InstallDialog::Running);
    QVERIFY2(waitingText.contains(u"D:\\SETUP.BAT"_s), qPrintable(waitingText));

    QCOMPARE(dialog->page(), InstallDialog::Created);
    QCOMPARE(itemTexts(in<QListWidget>(dialog, Names::created)),
             (QStringList{u"QUEST/PLAY.BAT"_s, u"QUEST/QUEST.CFG"_s, u"QUEST/SETUP.BAT"_s}));
    QCOMPARE(itemTexts(in<QListWidget>(dialog, Names::targets)),
             (QStringList{u"QUEST/PLAY.BAT"_s, u"QUEST/SETUP.BAT"_s}));
    QVERIFY(in<QLabel>(dialog, Names::setupProgram)->text().contains(u"QUEST/SETUP.BAT"_s));
    auto* name = in<QLineEdit>(dialog, Names::name);
    auto* create = in<QPushButton>(dialog, Names::createButton);
    name->setText(u"quest"_s); // the listed "Quest", as a file name matches it
    QVERIFY(!create->isEnabled());
    QVERIFY(!in<QLabel>(dialog, Names::nameRefusal)->text().isEmpty());
    name->setText(u"Quest CD"_s);
    QVERIFY(create->isEnabled());
    QVERIFY(in<QLabel>(dialog, Names::nameRefusal)->text().isEmpty());

    create->click();
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(dialog->page(), InstallDialog::Proof);
    QCOMPARE(window.form.session().currentName(), u"Quest CD"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"Quest"_s, u"Quest CD"_s}));
    QCOMPARE(window.highlightedRow(), 1);
    auto* play = in<QPushButton>(dialog, Names::playButton);
    QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 30000);
    const QString proof = in<QPlainTextEdit>(dialog, Names::proof)->toPlainText();
    QVERIFY2(proof.contains(u"began it"_s), qPrintable(proof));

    // The game folder holds what the installer wrote, the CD's letter kept.
    const QString game = folder.path(u"games/Quest CD/QUEST"_s);
    QCOMPARE(readBytes(game + u"/QUEST.CFG"_s).trimmed(), QByteArray("CDPATH=D:\\GAME"));
    const QByteArray provenRun("CD on D:\r\n");
    QCOMPARE(readBytes(game + u"/PLAYS.TXT"_s), provenRun); // the proof ran the program

    // Play starts the project selected: its program, with the CD on D:.
    play->click();
    QTRY_COMPARE_WITH_TIMEOUT(readBytes(game + u"/PLAYS.TXT"_s), provenRun + provenRun, 30000);
    QTRY_VERIFY(!window.form.findChild<InstallDialog*>());
    QCOMPARE(window.messages.errors(), QStringList());
}

// Cancel while DOSBox runs an installer that never ends: DOSBox is ended,
// the dialog closes, and the data folder is as it was.
void TestInstallWindow::cancelWhileTheInstallerRunsLeavesTheDataFolder() {
    DataFolder folder;
    folder.write(u"projekt.dat"_s, "alpha\r\n");
    makeIso(discs_->filePath(u"hang.iso"_s), discs_->path(),
            {{u"INSTALL.BAT"_s, batch("@echo off\nmd C:\\HANG\n:again\ngoto again\n")}});
    if (QTest::currentTestFailed())
        return;
    MainWindowHarness window;
    QVERIFY(window.start());
    const Files before = entriesUnder(folder.path());

    window.form.installPaths({discs_->filePath(u"hang.iso"_s)});
    QPointer<InstallDialog> dialog = window.form.findChild<InstallDialog*>();
    QVERIFY(dialog);
    QString gameFolder;
    QTimer::singleShot(0, dialog, [&] {
        // Once the installer has begun to write, the user cancels.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(folder.path(u"games"_s))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .isEmpty(),
            20000);
        gameFolder = QDir(folder.path(u"games"_s))
                         .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                         .constFirst()
                         .filePath();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gameFolder + u"/HANG"_s), 20000);
        QCOMPARE(dialog->page(), InstallDialog::Running);
        in<QPushButton>(dialog, Names::cancelButton)->click();
    });
    in<QPushButton>(dialog, Names::installButton)->click();

    QTRY_VERIFY(!dialog);
    QVERIFY(!gameFolder.isEmpty());
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(entriesUnder(folder.path()), before);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s}));
}

void TestInstallWindow::failuresAreNamedAndLeaveTheDataFolder_data() {
    QTest::addColumn<DiscFiles>("disc");
    QTest::addColumn<int>("dosboxExitCode"); // of a stand-in chosen as DOSBox; 0: the real one
    QTest::addColumn<QString>("message");    // a part of the error box's text
    const DiscFiles installer{{u"SETUP.BAT"_s, batch("@echo off\nmd C:\\GAME\n")}};
    QTest::newRow("the installer created nothing")
        << DiscFiles{{u"SETUP.BAT"_s, batch("@echo off\necho nothing to do\n")}} << 0
        << u"created nothing"_s;
    QTest::newRow("nothing to install from")
        << DiscFiles{{u"README.TXT"_s, "just text"}} << 0 << u"no program to install from"_s;
    QTest::newRow("DOSBox ended with an error") << installer << 3 << u"exit code 3"_s;
    QTest::newRow("an image holding a DOSBox configuration file: not run, not importable")
        << DiscFiles{{u"DOSBOX.CONF"_s, "[autoexec]\r\nGAME.EXE\r\n"}, {u"GAME.EXE"_s, "MZ"}} << 0
        << u"DOSBox configuration file"_s;
}

void TestInstallWindow::failuresAreNamedAndLeaveTheDataFolder() {
    QFETCH(DiscFiles, disc);
    QFETCH(int, dosboxExitCode);
    QFETCH(QString, message);
    DataFolder folder;
    folder.write(u"projekt.dat"_s, "alpha\r\n");
    if (dosboxExitCode != 0) {
        const StandIn failing = writeStandIn(discs_->path(), u"dosbox"_s, {dosboxExitCode});
        folder.write(u"projekt.INI"_s,
                     "[global]\r\nfilename=" + QFile::encodeName(failing.program) +
                         "\r\n[default]\r\nfile=1\r\n");
    }
    makeIso(discs_->filePath(u"disc.iso"_s), discs_->path(), disc);
    if (QTest::currentTestFailed())
        return;
    MainWindowHarness window;
    QVERIFY(window.start());
    const Files before = entriesUnder(folder.path());

    window.form.installPaths({discs_->filePath(u"disc.iso"_s)});
    QPointer<InstallDialog> dialog = window.form.findChild<InstallDialog*>();
    if (dialog && dialog->isVisible())
        in<QPushButton>(dialog, Names::installButton)->click();

    QTRY_VERIFY(!dialog);
    QCOMPARE(window.messages.errors().size(), 1);
    QVERIFY2(window.messages.errors().constFirst().contains(message),
             qPrintable(window.messages.errors().constFirst()));
    QCOMPARE(entriesUnder(folder.path()), before);
}

// A disc named with markup: the drives, the description, the name field and
// the proof show its characters, not what they would mean as markup.
void TestInstallWindow::namesFromTheDiscAreShownAsPlainText() {
    DataFolder folder;
    const QString hostile = u"<b>Quest &amp; <img src=x>"_s;
    makeIso(discs_->filePath(hostile + u".iso"_s), discs_->path(), questDisc);
    if (QTest::currentTestFailed())
        return;
    MainWindowHarness window;
    QVERIFY(window.start());

    window.form.installPaths({discs_->filePath(hostile + u".iso"_s)});
    auto* dialog = window.form.findChild<InstallDialog*>();
    QVERIFY(dialog);
    QCOMPARE(in<QTableWidget>(dialog, Names::drives)->item(0, 1)->text(),
             discs_->filePath(hostile + u".iso"_s));
    QCOMPARE(in<QLabel>(dialog, Names::description)->textFormat(), Qt::PlainText);
    in<QPushButton>(dialog, Names::installButton)->click();
    QCOMPARE(dialog->page(), InstallDialog::Created);
    QCOMPARE(in<QLineEdit>(dialog, Names::name)->text(), hostile);
    in<QPushButton>(dialog, Names::createButton)->click();
    QCOMPARE(window.form.session().currentName(), hostile);
    QVERIFY(window.caption(MainWindow::ObjectNames::activeProjectPanel).startsWith(u"<b>Quest"_s));
    QTRY_VERIFY_WITH_TIMEOUT(in<QPushButton>(dialog, Names::playButton)->isEnabled(), 30000);
    QVERIFY(in<QPlainTextEdit>(dialog, Names::proof)->toPlainText().contains(hostile));
    dialog->reject();
}

void TestInstallWindow::discsWithoutAnInstallerOfferWhatTheyNeed_data() {
    QTest::addColumn<QString>("disc");       // "collection", "booter" or "conf"
    QTest::addColumn<QString>("offer");      // the button shown of Install, Boot and Import
    QTest::addColumn<QStringList>("listed"); // the installers offered
    QTest::newRow("a collection: its installers, the user picks")
        << u"collection"_s << named(Names::installButton)
        << QStringList{u"D:\\ALPHA\\SETUP.BAT"_s, u"D:\\BETA\\SETUP.BAT"_s};
    QTest::newRow("a booter floppy: a boot project")
        << u"booter"_s << named(Names::bootButton) << QStringList{};
    QTest::newRow("a DOSBox configuration file: an import, never run")
        << u"conf"_s << named(Names::importButton) << QStringList{};
}

void TestInstallWindow::discsWithoutAnInstallerOfferWhatTheyNeed() {
    QFETCH(QString, disc);
    QFETCH(QString, offer);
    QFETCH(QStringList, listed);
    DataFolder folder;
    QString path = discs_->filePath(disc + u".iso"_s);
    if (disc == u"collection"_s) {
        makeIso(path, discs_->path(),
                {{u"ALPHA/SETUP.BAT"_s, batch("@echo off\necho a> C:\\ALPHA.BAT\n")},
                 {u"BETA/SETUP.BAT"_s, batch("@echo off\necho b> C:\\BETA.BAT\n")}});
    } else if (disc == u"conf"_s) {
        path = discs_->filePath(u"conf"_s); // a disc folder: the import reads it
        QDir().mkpath(path);
        writeBytes(path + u"/DOSBOX.CONF"_s, "[autoexec]\r\nGAME.EXE\r\n");
        writeBytes(path + u"/GAME.EXE"_s, "MZ");
    } else {
        path = discs_->filePath(u"booter.img"_s);
        writeBytes(path, booterFloppy());
    }
    if (QTest::currentTestFailed())
        return;
    MainWindowHarness window;
    QVERIFY(window.start());

    window.form.installPaths({path});
    QPointer<InstallDialog> dialog = window.form.findChild<InstallDialog*>();
    QVERIFY(dialog);
    QCOMPARE(window.messages.errors(), QStringList());
    QStringList shown;
    for (const char* button : {Names::installButton, Names::bootButton, Names::importButton})
        if (in<QPushButton>(dialog, button)->isVisible())
            shown << named(button);
    QCOMPARE(shown, QStringList{offer});
    QCOMPARE(itemTexts(in<QListWidget>(dialog, Names::installers)), listed);
    QVERIFY(!in<QLabel>(dialog, Names::description)->text().isEmpty());

    if (disc == u"collection"_s)
        in<QListWidget>(dialog, Names::installers)->setCurrentRow(1); // the second game
    in<QPushButton>(dialog, qPrintable(offer))->click();
    if (disc == u"booter"_s) {
        QCOMPARE(dialog->page(), InstallDialog::Proof);
        QCOMPARE(window.form.session().currentName(), u"booter"_s);
        QTRY_VERIFY_WITH_TIMEOUT(in<QPushButton>(dialog, Names::playButton)->isEnabled(), 30000);
        const QString proof = in<QPlainTextEdit>(dialog, Names::proof)->toPlainText();
        QVERIFY2(proof.contains(u"boots"_s), qPrintable(proof));
        QVERIFY2(!proof.contains(u"did not start"_s), qPrintable(proof));
        dialog->reject();
    } else if (disc == u"conf"_s) {
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(window.form.findChild<ImportPreview*>());
        QVERIFY(!QDir(folder.path(u"games"_s)).exists());
    } else {
        QCOMPARE(dialog->page(), InstallDialog::Created); // the installer picked ran
        QCOMPARE(itemTexts(in<QListWidget>(dialog, Names::created)), QStringList{u"BETA.BAT"_s});
        dialog->reject();
    }
    QCOMPARE(window.messages.errors(), QStringList());
}

QTEST_MAIN(TestInstallWindow)
#include "tst_install_window.moc"
