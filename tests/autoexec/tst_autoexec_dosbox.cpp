// End to end: lines typed into the autoexec editor and confirmed with OK run
// in the real DOSBox (headless) when it is started with the project's
// configuration file.

#include "autoexec/form4.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvarin;

class AutoexecDosboxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedLinesRunInDosbox();
};

namespace {

// Return is pressed between the lines but not after the last one, so four lines give three breaks.
// The text goes in wherever the editor's cursor stands.
void typeLines(QPlainTextEdit* editor, const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines.at(i));
    }
}

} // namespace

void AutoexecDosboxTest::typedLinesRunInDosbox() {
    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    if (dosbox.isEmpty())
        QSKIP("DOSBox is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir data(dir.path());
    // drive becomes the emulator's C: and home its HOME, so what it writes to either lands in the
    // temporary folder and goes away with it.
    QVERIFY(data.mkdir(QStringLiteral("config")) && data.mkdir(QStringLiteral("drive")) &&
            data.mkdir(QStringLiteral("home")));
    const QString configFile = dir.filePath(QStringLiteral("config/demo.ini"));
    {
        QFile file(configFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[sdl]\nfullscreen=false\n[cpu]\ncycles=3000\n");
    }

    TForm4 editor;
    editor.setStorePaths(StorePaths::fromStartDir(dir.path()));
    editor.setEditorTarget(QStringLiteral("demo"));
    QStringList messages;
    editor.setMessageBox([&](const QString& text, const QString&) { messages.append(text); });
    // showModal blocks until the window closes, so the typing is queued beforehand and runs inside
    // the modal loop.
    QTimer::singleShot(0, &editor, [&] {
        typeLines(editor.findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1")),
                  {QStringLiteral("mount c ") + dir.filePath(QStringLiteral("drive")),
                   QStringLiteral("c:"), QStringLiteral("echo hello > C:\\OUT.TXT"),
                   QStringLiteral("exit")});
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                          Qt::LeftButton);
        // With the window still open the modal loop would not end and the test would hang; this
        // click lets the mrOk comparison below fail instead.
        if (editor.isVisible()) // a failed write-back keeps it open
            editor.findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
    });
    QCOMPARE(editor.showModal(), int(ui::mrOk));
    QCOMPARE(messages, QStringList{});

    QProcess emulator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    // SDL's dummy drivers let the emulator start without a display or a sound device.
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    emulator.setProcessEnvironment(environment);
    // Both output streams are joined so that readAll below can show what the emulator printed if
    // OUT.TXT is missing.
    emulator.setProcessChannelMode(QProcess::MergedChannels);
    emulator.start(dosbox, {QStringLiteral("-conf"), configFile});
    // The typed exit line is what ends the emulator; 240000 ms, four minutes, is the limit for a
    // run that does not get that far.
    QVERIFY2(emulator.waitForFinished(240000), qPrintable(emulator.errorString()));

    QFile written(dir.filePath(QStringLiteral("drive/OUT.TXT")));
    QVERIFY2(written.open(QIODevice::ReadOnly), emulator.readAll().constData());
    // The file holds the line end that echo writes after hello, so the comparison is made on the
    // trimmed bytes.
    QCOMPARE(written.readAll().trimmed(), QByteArray("hello"));
}

QTEST_MAIN(AutoexecDosboxTest)
#include "tst_autoexec_dosbox.moc"
