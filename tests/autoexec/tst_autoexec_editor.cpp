// The autoexec editor window, shown modally on the offscreen platform over a
// data folder in a temporary directory.

#include "autoexec/autoexec_editor.h"
#include "support/file_bytes.h"
#include "support/message_recorder.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace kelvarin;
using Names = AutoexecEditor::ObjectNames;
using test::readBytes;
using test::writeBytes;

// Runs the autoexec editor against real config files and checks three things: the lines it shows,
// the bytes it leaves on disk, and how its modal loop ends. Each test writes a file under the
// temporary config folder, hands its steps to showFor, and compares the file, the modal result or
// the recorded messages afterwards. The steps run inside the editor's own modal loop, so a failed
// check there leaves only the steps, and showFor still closes the window. The folder, paths, form
// and recorder are made anew by init, so no test depends on another's files.
class TestAutoexecEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and before each data row, so a row that removes or blocks the
    // config folder does not disturb the next one.
    void init();
    // Only the recorder goes here; the form, paths and folder stay until the next init replaces
    // them or the test object is destroyed.
    void cleanup() { messages_.reset(); }

    void showingReadsSectionEachTime();
    void showingFindsFileWhateverItsLetterCase();
    void showingMissingFileOpensEmpty();
    void okCreatesTheMissingFile_data();
    void okCreatesTheMissingFile();
    void okWritesTypedLinesAndCloses();
    void okKeepsUnchangedLinesByteForByte();
    void twoSectionsShownAndWrittenBack_data();
    void twoSectionsShownAndWrittenBack();
    void okFailureKeepsEditorOpen_data();
    void okFailureKeepsEditorOpen();
    void closeLeavesFileUntouched();
    void escapeCloses_data();
    void escapeCloses();
    void focusIsOnTheLinesAtEveryShowing();

private:
    // Builds the path with the letters exactly as given and does not look at the disk, so it
    // serves both for writing a file and as the expected value: demo.ini gives config/demo.ini
    // under the temporary folder.
    QString configFile(const QString& name) const;
    // Shows the editor for `project` modally, runs `whileShown` in its modal
    // loop and closes it with Close, its typed lines dropped, if `whileShown`
    // left it open.
    int showFor(const QString& project, const std::function<void()>& whileShown);

    // The controls are looked up by object name in the current form at each call, because init
    // replaces the form. The result is null if the name or the type no longer matches, and the
    // callers use it unchecked.
    QPushButton* okButton() const {
        return form_->findChild<QPushButton*>(QLatin1String(Names::okButton));
    }
    QPushButton* closeButton() const {
        return form_->findChild<QPushButton*>(QLatin1String(Names::closeButton));
    }
    QPlainTextEdit* editor() const {
        return form_->findChild<QPlainTextEdit*>(QLatin1String(Names::lines));
    }

    // Members are destroyed in reverse order, so the recorder and the form go before the paths and
    // the folder is removed last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<StorePaths> paths_;
    std::unique_ptr<AutoexecEditor> form_;
    std::optional<test::MessageRecorder> messages_;
};

void TestAutoexecEditor::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    paths_ = std::make_unique<StorePaths>(StorePaths::fromStartDir(dir_->path()));
    form_ = std::make_unique<AutoexecEditor>();
    messages_.emplace();
}

QString TestAutoexecEditor::configFile(const QString& name) const {
    return dir_->filePath(QStringLiteral("config/") + name);
}

int TestAutoexecEditor::showFor(const QString& project, const std::function<void()>& whileShown) {
    form_->setProject(*paths_, project);
    // Queued before showModal blocks, so it fires once the modal loop runs. With the form as
    // context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, form_.get(), [this, whileShown] {
        QCoreApplication::processEvents(); // what the showing queued, its message too
        whileShown();
        // Steps that closed the editor themselves leave nothing to do. Otherwise the document is
        // marked unmodified first, since Close asks about typed lines and that question would
        // block here with nobody to answer it.
        if (form_->isVisible()) {
            editor()->document()->setModified(false);
            closeButton()->click();
        }
    });
    return form_->showModal();
}

// Another program (or a Save) may change the file while the editor is
// closed: each showing shows the section as the file holds it then.
void TestAutoexecEditor::showingReadsSectionEachTime() {
    // Each pair is the file's bytes and the text expected from them. CRLF becomes a plain line
    // break and the blank line in the middle is kept.
    const QList<std::pair<QByteArray, QString>> showings{
        {"[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount c .\r\n\r\nc:",
         QStringLiteral("mount c .\n\nc:")},
        {"[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount d /cdrom -t cdrom\r\nd:",
         QStringLiteral("mount d /cdrom -t cdrom\nd:")},
    };

    // The same form is used for both showings, so lines remembered from the first would fail the
    // second.
    for (const auto& [file, shown] : showings) {
        writeBytes(configFile(QStringLiteral("demo.ini")), file);
        showFor(QStringLiteral("demo"), [&] { QCOMPARE(editor()->toPlainText(), shown); });
        QCOMPARE(form_->configFilePath(), configFile(QStringLiteral("demo.ini")));
    }
    QVERIFY(messages_->messages.isEmpty());
}

void TestAutoexecEditor::showingFindsFileWhateverItsLetterCase() {
    // The dot in the name matters too: a.b must find A.B.INI, with .b kept as part of the
    // project's name and not taken for an extension.
    writeBytes(configFile(QStringLiteral("A.B.INI")), "[autoexec]\r\nexit\r\n");

    showFor(QStringLiteral("a.b"),
            [&] { QCOMPARE(editor()->toPlainText(), QStringLiteral("exit")); });

    // The path reported is the one spelled as on disk, not one built from the project's name.
    QCOMPARE(form_->configFilePath(), configFile(QStringLiteral("A.B.INI")));
}

// A project not saved yet, or deleted, has no file: the editor opens empty
// without a message.
void TestAutoexecEditor::showingMissingFileOpensEmpty() {
    // An earlier showing with lines in it comes first, so that text left over from demo would be
    // noticed in the empty editor.
    writeBytes(configFile(QStringLiteral("demo.ini")), "[autoexec]\r\nmount c .\r\n");
    showFor(QStringLiteral("demo"), [] {});

    const int result = showFor(QStringLiteral("never saved"), [&] {
        QVERIFY(form_->isVisible());
        QCOMPARE(editor()->toPlainText(), QString());
    });

    QVERIFY(messages_->messages.isEmpty());
    QCOMPARE(form_->configFilePath(), configFile(QStringLiteral("never saved.ini")));
    // The result comes from showFor pressing Close, as the steps leave the editor open.
    QCOMPARE(result, int(ui::mrCancel));
}

void TestAutoexecEditor::okCreatesTheMissingFile_data() {
    QTest::addColumn<bool>("folderMissing");
    QTest::newRow("config folder there") << false;
    QTest::newRow("no config folder") << true;
}

void TestAutoexecEditor::okCreatesTheMissingFile() {
    QFETCH(bool, folderMissing);
    // rmdir removes only an empty folder, which holds here because init has just made it and
    // nothing was written yet.
    if (folderMissing)
        QVERIFY(QDir(dir_->path()).rmdir(QStringLiteral("config")));

    const int result = showFor(QStringLiteral("demo"), [&] {
        QTest::keyClicks(editor(), QStringLiteral("mount c /tmp"));
        okButton()->click();
    });

    QCOMPARE(result, int(ui::mrOk));
    QVERIFY(messages_->messages.isEmpty());
    // A new file gets the section header, CRLF between lines and no line break after the last one.
    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))),
             QByteArray("[autoexec]\r\nmount c /tmp"));
}

void TestAutoexecEditor::okWritesTypedLinesAndCloses() {
    writeBytes(configFile(QStringLiteral("demo.ini")),
               "[sdl]\nfullscreen=false\n[autoexec]\nold\n");

    const int result = showFor(QStringLiteral("demo"), [&] {
        // With everything selected, the first typed key replaces the old line.
        editor()->selectAll();
        QTest::keyClicks(editor(), QStringLiteral("mount c /tmp"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral("echo 100%"));
        QTest::mouseClick(okButton(), Qt::LeftButton);
    });

    QCOMPARE(result, int(ui::mrOk));
    QVERIFY(!form_->isVisible());
    // Only the edited section changes: [sdl] keeps its LF endings, while the [autoexec] header and
    // its lines are written with CRLF, and the final line break is gone.
    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))),
             QByteArray("[sdl]\nfullscreen=false\n[autoexec]\r\nmount c /tmp\r\necho 100%"));
}

void TestAutoexecEditor::okKeepsUnchangedLinesByteForByte() {
    // The three bytes after echo are not valid UTF-8, so they would be damaged if the file were
    // read and written back as such. The blank line and the missing final line break must survive
    // as well.
    const QByteArray file("[autoexec]\r\necho \x84\x94\x81\r\n\r\nexit");
    writeBytes(configFile(QStringLiteral("demo.ini")), file);

    showFor(QStringLiteral("demo"), [&] { okButton()->click(); });

    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))), file);
}

// DOSBox runs both [autoexec] sections, the first first (a comment naming
// [autoexec] is no header): the editor shows their lines in that order, and
// its OK keeps every line the user kept, each unchanged line in its section.
void TestAutoexecEditor::twoSectionsShownAndWrittenBack_data() {
    QTest::addColumn<QString>("typedAtTheEnd"); // on a line of its own
    QTest::addColumn<QByteArray>("after");
    const QByteArray file = "# comment (except [autoexec] section)\n[autoexec]\nmount c .\n"
                            "[sblaster]\nirq=5\n[AutoExec]\nc:\n";
    // With no change, the file must come back whole, its LF endings and last line break included.
    QTest::newRow("nothing typed") << QString() << file;
    // The typed line joins the last section, and only that one is rewritten: [AutoExec] keeps its
    // spelling but gets CRLF, while the first section keeps its LF.
    QTest::newRow("a line typed after the last")
        << QStringLiteral("GAME.EXE")
        << QByteArray("# comment (except [autoexec] section)\n[autoexec]\nmount c .\n"
                      "[sblaster]\nirq=5\n[AutoExec]\r\nc:\r\nGAME.EXE");
}

void TestAutoexecEditor::twoSectionsShownAndWrittenBack() {
    QFETCH(QString, typedAtTheEnd);
    QFETCH(QByteArray, after);
    writeBytes(configFile(QStringLiteral("demo.ini")),
               "# comment (except [autoexec] section)\n[autoexec]\nmount c .\n"
               "[sblaster]\nirq=5\n[AutoExec]\nc:\n");

    showFor(QStringLiteral("demo"), [&] {
        QCOMPARE(editor()->toPlainText(), QStringLiteral("mount c .\nc:"));
        editor()->moveCursor(QTextCursor::End);
        // Return alone would already add a line, so it is skipped for the row that types nothing.
        if (!typedAtTheEnd.isEmpty()) {
            QTest::keyClick(editor(), Qt::Key_Return);
            QTest::keyClicks(editor(), typedAtTheEnd);
        }
        okButton()->click();
    });

    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))), after);
}

// A real failure names the file and its cause.
void TestAutoexecEditor::okFailureKeepsEditorOpen_data() {
    QTest::addColumn<QString>("blocker"); // "file": a file is where the config folder goes
    QTest::addColumn<QString>("text");    // "@" stands for the data folder
    QTest::newRow("a folder in place of the file")
        << QStringLiteral("folder")
        << QStringLiteral("Cannot open @/config/demo.ini: a folder stands where the file belongs");
    QTest::newRow("a file in place of the config folder")
        << QStringLiteral("file")
        << QStringLiteral("Cannot save @/config/demo.ini: its folder @/config cannot be made");
}

void TestAutoexecEditor::okFailureKeepsEditorOpen() {
    QFETCH(QString, blocker);
    QFETCH(QString, text);
    // Replaces each @, of which the second row has two, as the folder's path is known only at run
    // time.
    text.replace(QLatin1Char('@'), QDir::toNativeSeparators(dir_->path()));
    QDir folder(dir_->path());
    if (blocker == QLatin1String("folder")) {
        QVERIFY(folder.mkdir(QStringLiteral("config/demo.ini")));
    } else {
        QVERIFY(folder.rmdir(QStringLiteral("config")));
        writeBytes(folder.filePath(QStringLiteral("config")), "not a folder");
    }

    const int result = showFor(QStringLiteral("demo"), [&] {
        // A folder named demo.ini already causes one message when the editor opens, while a
        // missing file causes none. Clearing the recorder then leaves just the message from OK to
        // compare.
        QTRY_COMPARE(messages_->messages.size(), blocker == QLatin1String("folder") ? 1 : 0);
        messages_->clear();
        QTest::keyClicks(editor(), QStringLiteral("c:"));
        okButton()->click();
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->modalResult(), int(ui::mrNone));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("c:"));
        QCOMPARE(
            messages_->messages,
            (QList<ui::Message>{{ui::BoxKind::OkCancel, QStringLiteral("Message"), text, {}}}));
    });

    QCOMPARE(result, int(ui::mrCancel));
    // What blocked the save is still in place: config is a folder in the first row and a plain
    // file in the second.
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("config"))).isDir(),
             blocker == QLatin1String("folder"));
}

void TestAutoexecEditor::closeLeavesFileUntouched() {
    const QByteArray file("[autoexec]\nmount c .\n");
    writeBytes(configFile(QStringLiteral("demo.ini")), file);

    // The click on Close does not return while the question is open, so the answer has to come
    // from a timer that runs in the question's own event loop. It looks every 10 ms for an active
    // message box.
    QTimer discard; // the typed lines are asked about first
    discard.setInterval(10);
    discard.callOnTimeout([] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Discard)->click();
    });
    discard.start();
    const int result = showFor(QStringLiteral("demo"), [&] {
        QTest::keyClicks(editor(), QStringLiteral("exit"));
        QTest::mouseClick(closeButton(), Qt::LeftButton);
    });

    QCOMPARE(result, int(ui::mrCancel));
    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))), file);
}

void TestAutoexecEditor::escapeCloses_data() {
    QTest::addColumn<bool>("byButton"); // Close pressed, else Escape
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // to the question about the typed lines
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("fileAfter");

    for (const bool byButton : {false, true}) {
        const char* way = byButton ? "Close" : "Escape";
        // No question is expected here, so the answer in this row goes unused.
        QTest::addRow("%s, nothing typed: closes at once", way)
            << byButton << QString() << int(QMessageBox::Cancel) << false << true
            << QByteArray("[autoexec]\r\n");
        QTest::addRow("%s, typed, Discard", way)
            << byButton << QStringLiteral("exit") << int(QMessageBox::Discard) << true << true
            << QByteArray("[autoexec]\r\n");
        QTest::addRow("%s, typed, Save writes them", way)
            << byButton << QStringLiteral("exit") << int(QMessageBox::Save) << true << true
            << QByteArray("[autoexec]\r\nexit"); // as OK writes them
        // The editor stays open, and showFor then drops the typed line and closes it. That is why
        // the file is unchanged and the count of questions stays at one.
        QTest::addRow("%s, typed, Cancel goes back to them", way)
            << byButton << QStringLiteral("exit") << int(QMessageBox::Cancel) << true << false
            << QByteArray("[autoexec]\r\n");
    }
}

// Close, and Escape from the lines as from the buttons, ask first about lines
// typed since the showing.
void TestAutoexecEditor::escapeCloses() {
    QFETCH(bool, byButton);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    QFETCH(QByteArray, fileAfter);
    const QByteArray file("[autoexec]\r\n");
    writeBytes(configFile(QStringLiteral("demo.ini")), file);

    int questions = 0;
    QTimer answerer;
    answerer.setInterval(10);
    answerer.callOnTimeout([&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Counted once per box, because the click closes it before the next tick.
            ++questions;
            box->button(QMessageBox::StandardButton(answer))->click();
        }
    });
    answerer.start();
    bool openAfter = true;
    showFor(QStringLiteral("demo"), [&] {
        QTest::keyClicks(editor(), typed);
        if (byButton)
            QTest::mouseClick(closeButton(), Qt::LeftButton);
        else
            QTest::keyClick(editor(), Qt::Key_Escape);
        // Read before showFor closes an editor left open, which would hide the difference between
        // the rows.
        openAfter = form_->isVisible();
    });

    QCOMPARE(questions, asked ? 1 : 0);
    QCOMPARE(!openAfter, closes);
    QCOMPARE(readBytes(configFile(QStringLiteral("demo.ini"))), fileAfter);
}

// Typing goes into the lines at once, at every showing, wherever the focus
// was when the editor last closed.
void TestAutoexecEditor::focusIsOnTheLinesAtEveryShowing() {
    writeBytes(configFile(QStringLiteral("demo.ini")), "[autoexec]\r\n");

    showFor(QStringLiteral("demo"), [&] {
        // Focus arrives with the window's activation, which may come a little after the showing,
        // so this check is retried.
        QTRY_COMPARE(QApplication::focusWidget(), editor());
        // Tab has to move on to OK and not put a tab character into the lines, which would also
        // count as typing and bring up the question at the close below.
        QTest::keyClick(editor(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), okButton());
        QTest::keyClick(okButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), closeButton());
        // Closes with the focus on the Close button, so the second showing has to bring it back to
        // the lines.
        form_->close(); // the title bar's close box
    });
    showFor(QStringLiteral("demo"), [&] {
        QTRY_COMPARE(QApplication::focusWidget(), editor());
        // The keys go to whichever widget has the focus, not to the editor by name, as a user's
        // typing would.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mount c ."));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("mount c ."));
        QVERIFY(form_->isVisible());
    });
}

QTEST_MAIN(TestAutoexecEditor)
#include "tst_autoexec_editor.moc"
