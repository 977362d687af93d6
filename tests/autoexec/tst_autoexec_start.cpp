// End to end through the main window: the Autoexec button opens the editor
// on the active project's configuration file (saved elsewhere in capitals),
// the typed lines are confirmed with OK, and Start runs them in the real
// DOSBox (headless).

#include "app/application.h"
#include "autoexec/autoexec_editor.h"
#include "main_window/main_window_names.h"
#include "support/file_bytes.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using EditorNames = AutoexecEditor::ObjectNames;

class TestAutoexecStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void autoexecButtonThenStartRunsTypedLines();
};

namespace {

void typeLines(QPlainTextEdit* editor, const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines.at(i));
    }
}

QPushButton* button(const QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

void TestAutoexecStart::autoexecButtonThenStartRunsTypedLines() {
    if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
        QSKIP("DOSBox is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir data(dir.path());
    QVERIFY(data.mkdir(QStringLiteral("config")) && data.mkdir(QStringLiteral("drive")) &&
            data.mkdir(QStringLiteral("home")));
    const QString configFile = dir.filePath(QStringLiteral("config/DEFAULT.INI"));
    test::writeBytes(configFile, "[sdl]\r\nfullscreen=false\r\n[cpu]\r\ncycles=3000\r\n");
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    QVERIFY(QDir::setCurrent(dir.path())); // the data folder is the working directory

    ProgramWindow windows;
    MainWindow& main = windows.mainWindow();
    main.show();
    QTRY_VERIFY(!main.session().paths().startDir.isEmpty()); // the start-up load has run
    test::MessageRecorder messages;

    AutoexecEditor* editor = nullptr;
    QTimer::singleShot(0, &main, [&] {
        QTRY_VERIFY(editor = main.findChild<AutoexecEditor*>(QLatin1String(EditorNames::window)));
        QTRY_VERIFY(editor->isActiveWindow());
        typeLines(editor->findChild<QPlainTextEdit*>(QLatin1String(EditorNames::lines)),
                  {QStringLiteral("mount c \"") + dir.filePath(QStringLiteral("drive")) +
                       QLatin1Char('"'),
                   QStringLiteral("c:"), QStringLiteral("echo started > C:\\OUT.TXT"),
                   QStringLiteral("exit")});
        button(*editor, EditorNames::okButton)->click();
        if (editor->isVisible()) // a failed write-back keeps it open
            button(*editor, EditorNames::closeButton)->click();
    });
    button(main, Names::autoexecButton)->click();
    QVERIFY(editor);
    QCOMPARE(messages.messages, QList<ui::Message>{});
    QCOMPARE(QFileInfo(editor->configFilePath()), QFileInfo(configFile));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("config"))).entryList(QDir::Files),
             QStringList{QStringLiteral("DEFAULT.INI")});

    button(main, Names::startButton)->click(); // Start: returns once DOSBox has ended

    QCOMPARE(test::readBytes(dir.filePath(QStringLiteral("drive/OUT.TXT"))).trimmed(),
             QByteArray("started"));
}

QTEST_MAIN(TestAutoexecStart)
#include "tst_autoexec_start.moc"
