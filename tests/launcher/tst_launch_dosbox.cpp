// End to end with the real DOSBox (headless): settings typed into the main
// window and saved are what the emulator started by Start reports.

#include "main_window/main_window_fixture.h"
#include "store/file_lookup.h"
#include "support/headless_environment.h"

#include <QStandardPaths>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;

namespace {

// Replaces a field's contents by typing, as a user does.
void retype(MaskEdit* field, const QString& digits) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, digits);
}

} // namespace

class TestLaunchDosbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dosboxReportsTheSavedSettings();
    void dosboxRunsTheUnsavedSettings();
};

void TestLaunchDosbox::dosboxReportsTheSavedSettings() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty(),
             "DOSBox is not installed (Debian package dosbox)");
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("drive"));
    data.makeFolder(QStringLiteral("home"));
    const HeadlessEnvironment headless(data.path(QStringLiteral("home")));

    data.write(QStringLiteral("projekt.dat"), "default\r\n");

    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0); // a selected project can be saved
    retype(window.field(Names::cyclesEdit), QStringLiteral("12345"));    // cycles
    retype(window.field(Names::irqEdit), QStringLiteral("5"));           // irq
    retype(window.field(Names::sensitivityEdit), QStringLiteral("75"));  // sensitivity
    QTest::mouseClick(window.button(Names::saveButton), Qt::LeftButton); // Save
    QVERIFY(window.messages.errors().isEmpty());

    const ProjectStore store(StorePaths::fromStartDir(data.path()));
    const EmulatorSettings saved = loadConfig(store, QStringLiteral("default")).settings;
    QCOMPARE(saved.cycles, QStringLiteral("12345"));
    QCOMPARE(saved.sbIrq, QStringLiteral("5"));
    QCOMPARE(saved.sensitivity.trimmed(), QStringLiteral("75"));

    const QString config = resolveCaseInsensitive(data.path(QStringLiteral("config/default.ini")));
    QFile file(config);
    QVERIFY(file.open(QIODevice::Append));
    file.write("[autoexec]\r\nmount c " + QFile::encodeName(data.path(QStringLiteral("drive"))) +
               "\r\n"
               "config -get cpu cycles > C:\\CYC.TXT\r\n"
               "config -get sblaster irq > C:\\IRQ.TXT\r\n"
               "config -get sdl sensitivity > C:\\SEN.TXT\r\n"
               "exit\r\n");
    file.close();

    QTest::mouseClick(window.button(Names::startButton),
                      Qt::LeftButton); // Start, returns at its end

    QVERIFY2(window.statusText().startsWith(QStringLiteral("DOSBox ended  dosbox  -conf ")),
             qPrintable(window.statusText()));
    // DOSBox reports a value without the blanks a full-width field pads it with.
    QCOMPARE(data.read(QStringLiteral("drive/CYC.TXT")), saved.cycles.toLatin1());
    QCOMPARE(data.read(QStringLiteral("drive/IRQ.TXT")), saved.sbIrq.toLatin1());
    QCOMPARE(data.read(QStringLiteral("drive/SEN.TXT")), saved.sensitivity.trimmed().toLatin1());
}

// Start with a field changed and not saved: DOSBox runs what the window
// shows, and the project file stays as it was, byte for byte.
void TestLaunchDosbox::dosboxRunsTheUnsavedSettings() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty(),
             "DOSBox is not installed (Debian package dosbox)");
    DataFolder data;
    data.makeFolder(QStringLiteral("drive"));
    data.makeFolder(QStringLiteral("home"));
    const HeadlessEnvironment headless(data.path(QStringLiteral("home")));
    const QByteArray project = "[cpu]\r\ncycles=40000\r\n[autoexec]\r\nmount c " +
                               QFile::encodeName(data.path(QStringLiteral("drive"))) +
                               "\r\nconfig -get cpu cycles > C:\\CYC.TXT\r\nexit\r\n";
    data.write(QStringLiteral("config/default.ini"), project);
    data.write(QStringLiteral("projekt.dat"), "default\r\n");

    MainWindowHarness window;
    QVERIFY(window.start());
    retype(window.field(Names::cyclesEdit), QStringLiteral("3000"));
    QTest::mouseClick(window.button(Names::startButton),
                      Qt::LeftButton); // Start, returns at its end

    QCOMPARE(data.read(QStringLiteral("drive/CYC.TXT")), QByteArray("3000"));
    QCOMPARE(data.read(QStringLiteral("config/default.ini")), project);
    QVERIFY2(window.statusText().endsWith(QStringLiteral("  (unsaved settings used)")),
             qPrintable(window.statusText()));
    QVERIFY(window.messages.errors().isEmpty());
}

QTEST_MAIN(TestLaunchDosbox)
#include "tst_launch_dosbox.moc"
