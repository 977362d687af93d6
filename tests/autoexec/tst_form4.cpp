// The autoexec editor window, shown modally on the offscreen platform over a
// data folder in a temporary directory.

#include "autoexec/form4.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace kelvarin;

namespace {

// Qt Test cases that drive one editor window through its modal loop and compare the text, the
// recorded messages, the modal result and the bytes left on disk. Before each test, init() builds
// a new temporary folder and form and redirects the form's messages into a list. A test then
// writes a configuration file, passes its actions to showFor(), and checks the outcome once the
// modal call has returned. The project name must be set before each showing, because the form
// turns it into a file path while it is being shown.
struct Message {
    QString text;
    QString caption;
    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace

class Form4Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row, so no file,
    // message or focus state carries over.
    void init();

    void showingReadsSectionEachTime();
    void showingFindsFileWhateverItsLetterCase();
    void showingMissingFileReportsFullPath();
    void okWritesTypedLinesAndCloses();
    void okKeepsUnchangedLinesByteForByte();
    void okFailureKeepsEditorOpen_data();
    void okFailureKeepsEditorOpen();
    void closeLeavesFileUntouched();
    void escapeDoesNothing();
    void focusStartsOnOkThenReturnsWhereItWas();

private:
    QString configFile(const QString& name) const;
    void writeConfig(const QString& fileName, const QByteArray& bytes) const;
    QByteArray readConfig(const QString& fileName) const;
    // Shows the editor for `project` modally, runs `whileShown` in its modal
    // loop and closes it with Close if `whileShown` left it open.
    int showFor(const QString& project, const std::function<void()>& whileShown);

    QPushButton* okButton() const {
        return form_->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    }
    QPushButton* closeButton() const {
        return form_->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    }
    QPlainTextEdit* editor() const {
        return form_->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"));
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so it is destroyed first, while the folder it points to still exists.
    std::unique_ptr<AutoexecEditor> form_;
    QList<Message> messages_;
};

void Form4Test::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    form_ = std::make_unique<AutoexecEditor>();
    form_->setStorePaths(StorePaths::fromStartDir(dir_->path()));
    messages_.clear();
    // Each message lands in messages_ with its text and caption, in order, so a test can compare
    // the exact list.
    form_->setMessageBox([this](const QString& text, const QString& caption) {
        messages_.append({text, caption});
    });
}

QString Form4Test::configFile(const QString& name) const {
    return dir_->filePath(QStringLiteral("config/") + name);
}

void Form4Test::writeConfig(const QString& fileName, const QByteArray& bytes) const {
    QFile file(configFile(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened yields the same empty array as an empty file; callers compare with
// non-empty bytes, so either case fails the test.
QByteArray Form4Test::readConfig(const QString& fileName) const {
    QFile file(configFile(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Form4Test::showFor(const QString& project, const std::function<void()>& whileShown) {
    form_->setEditorTarget(project);
    // Must be queued before showModal(), which blocks: the zero timer fires only once the modal
    // loop is running.
    QTimer::singleShot(0, form_.get(), [this, whileShown] {
        QCoreApplication::processEvents(); // what the showing queued, its message too
        whileShown();
        // Without this, a test whose actions leave the window open would never return from
        // showModal().
        if (form_->isVisible())
            closeButton()->click();
    });
    return form_->showModal();
}

void Form4Test::showingReadsSectionEachTime() {
    writeConfig(QStringLiteral("demo.ini"),
                "[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount c .\r\n\r\nc:");
    const QString shown = QStringLiteral("mount c .\n\nc:");

    // The second round shows the same form again, so text appended to the old lines instead of
    // replacing them would fail the comparison.
    for (int showing = 0; showing < 2; ++showing) {
        showFor(QStringLiteral("demo"), [&] { QCOMPARE(editor()->toPlainText(), shown); });
        QCOMPARE(form_->editorTarget(), configFile(QStringLiteral("demo.ini")));
    }
    QVERIFY(messages_.isEmpty());
}

// The dot in "a.b" belongs to the project name: the extension is added after it, and the match
// with "A.B.INI" ignores case. After the showing, editorTarget() gives the path as spelled on
// disk.
void Form4Test::showingFindsFileWhateverItsLetterCase() {
    writeConfig(QStringLiteral("A.B.INI"), "[autoexec]\r\nexit\r\n");

    showFor(QStringLiteral("a.b"),
            [&] { QCOMPARE(editor()->toPlainText(), QStringLiteral("exit")); });

    QCOMPARE(form_->editorTarget(), configFile(QStringLiteral("A.B.INI")));
}

void Form4Test::showingMissingFileReportsFullPath() {
    writeConfig(QStringLiteral("demo.ini"), "[autoexec]\r\nmount c .\r\n");
    // Fills the editor first, so the empty text checked below proves that a failed load clears the
    // previous project's lines.
    showFor(QStringLiteral("demo"), [] {});

    const int result = showFor(QStringLiteral("never saved"), [&] {
        QVERIFY(form_->isVisible());
        QCOMPARE(editor()->toPlainText(), QString());
    });

    const QString path = configFile(QStringLiteral("never saved.ini"));
    QCOMPARE(messages_, (QList<Message>{{QStringLiteral("Error to open the file"), path}}));
    QCOMPARE(form_->editorTarget(), path);
    QCOMPARE(result, int(ui::mrCancel));
}

void Form4Test::okWritesTypedLinesAndCloses() {
    writeConfig(QStringLiteral("demo.ini"), "[sdl]\nfullscreen=false\n[autoexec]\nold\n");

    const int result = showFor(QStringLiteral("demo"), [&] {
        // With everything selected, the first typed character replaces "old".
        editor()->selectAll();
        QTest::keyClicks(editor(), QStringLiteral("mount c /tmp"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral("echo 100%"));
        QTest::mouseClick(okButton(), Qt::LeftButton);
    });

    QCOMPARE(result, int(ui::mrOk));
    QVERIFY(!form_->isVisible());
    // Lines ahead of the section keep their bare \n, while the section is rewritten with \r\n from
    // its header on and gets no line end after the last line.
    QCOMPARE(readConfig(QStringLiteral("demo.ini")),
             QByteArray("[sdl]\nfullscreen=false\n[autoexec]\r\nmount c /tmp\r\necho 100%"));
}

void Form4Test::okKeepsUnchangedLinesByteForByte() {
    // Bytes above 0x7F, a blank line and a missing final line end must all survive the trip
    // through the editor's text.
    const QByteArray file("[autoexec]\r\necho \x84\x94\x81\r\n\r\nexit");
    writeConfig(QStringLiteral("demo.ini"), file);

    showFor(QStringLiteral("demo"), [&] { okButton()->click(); });

    QCOMPARE(readConfig(QStringLiteral("demo.ini")), file);
}

void Form4Test::okFailureKeepsEditorOpen_data() {
    QTest::addColumn<bool>("folderMissing");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing config folder") << true << QStringLiteral("Error to save the file");
    QTest::newRow("directory in place of the file")
        << false << QStringLiteral("Error to open the file");
}

void Form4Test::okFailureKeepsEditorOpen() {
    QFETCH(bool, folderMissing);
    QFETCH(QString, text);
    QDir folder(dir_->path());
    // rmdir() succeeds only because init() left the folder empty.
    QVERIFY(folderMissing ? folder.rmdir(QStringLiteral("config"))
                          : folder.mkdir(QStringLiteral("config/demo.ini")));

    const int result = showFor(QStringLiteral("demo"), [&] {
        // Drops whatever the showing itself reported, so the comparison below covers only the
        // message from OK.
        messages_.clear();
        QTest::keyClicks(editor(), QStringLiteral("c:"));
        okButton()->click();
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->modalResult(), int(ui::mrNone));
        QCOMPARE(editor()->toPlainText(), QStringLiteral("c:"));
        QCOMPARE(messages_, (QList<Message>{{text, QStringLiteral("Message")}}));
    });

    QCOMPARE(result, int(ui::mrCancel));
    QCOMPARE(QFileInfo(configFile(QStringLiteral("demo.ini"))).isDir(), !folderMissing);
}

void Form4Test::closeLeavesFileUntouched() {
    const QByteArray file("[autoexec]\nmount c .\n");
    writeConfig(QStringLiteral("demo.ini"), file);

    const int result = showFor(QStringLiteral("demo"), [&] {
        // Typing first gives the editor a change that Close has to discard.
        QTest::keyClicks(editor(), QStringLiteral("exit"));
        QTest::mouseClick(closeButton(), Qt::LeftButton);
    });

    QCOMPARE(result, int(ui::mrCancel));
    QCOMPARE(readConfig(QStringLiteral("demo.ini")), file);
}

void Form4Test::escapeDoesNothing() {
    writeConfig(QStringLiteral("demo.ini"), "[autoexec]\r\n");

    showFor(QStringLiteral("demo"), [&] {
        // Sent to the focused widget and then to the text field, since each may handle the key
        // itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(editor(), Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->modalResult(), int(ui::mrNone));
    });
}

void Form4Test::focusStartsOnOkThenReturnsWhereItWas() {
    writeConfig(QStringLiteral("demo.ini"), "[autoexec]\r\n");

    showFor(QStringLiteral("demo"), [&] {
        // Focus arrives through the event loop, so the check retries instead of reading it once.
        QTRY_COMPARE(QApplication::focusWidget(), okButton());
        QTest::keyClick(okButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), closeButton());
        QTest::keyClick(closeButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), editor());
        // Closes with the focus still in the text field; showFor() then finds the window hidden
        // and skips its own Close click.
        form_->close(); // the title bar's close box
    });
    // Same form, second showing: focus is back in the text field, not on OK.
    showFor(QStringLiteral("demo"), [&] { QTRY_COMPARE(QApplication::focusWidget(), editor()); });
}

QTEST_MAIN(Form4Test)
#include "tst_form4.moc"
