// A Save of a project's configuration through the data folder: the file
// and the index hold, byte for byte, what the golden pairs in data/save/
// say (a configuration file before the Save -> after it; the index beside
// it), for hand-written files with keys written twice, emulators' own keys
// kept in step, the language set and cleared, a missing file, CR LF line
// ends and a byte-order mark.

#include "emulator/project_config.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using test::readBytes;
using test::writeBytes;

namespace {

const QString projectName = QStringLiteral("demo");

// The settings the window shows at the Save, the same in every case.
EmulatorSettings shownSettings() {
    EmulatorSettings s;
    s.cycles = QStringLiteral("30000");
    s.sbBase = QStringLiteral("240");
    s.sbIrq = QStringLiteral("5");
    s.sbDma = QStringLiteral("1");
    s.sbHdma = QStringLiteral("7");
    s.sbEnabled = true;
    s.sbAdlib = false;
    s.sbCms = false;
    s.speakerSinewave = true;
    s.speakerTandy = false;
    s.emsSize = QStringLiteral("8");
    s.xmsSize = QStringLiteral("16");
    s.sensitivity = QStringLiteral("75");
    s.fullscreen = true;
    s.autolock = false;
    return s;
}

QString golden(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("data/save/") + name);
}

} // namespace

class TestProjectConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void saveWritesTheGoldenBytes_data();
    void saveWritesTheGoldenBytes();
    void cyclesAsWrittenSurviveASave_data();
    void cyclesAsWrittenSurviveASave();
};

void TestProjectConfig::saveWritesTheGoldenBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("useLanguage");
    QTest::addColumn<QString>("dosboxPath");

    // "missing" has no file before the Save and no index either.
    QTest::newRow("missing file, language set")
        << QStringLiteral("missing") << true << QStringLiteral("/usr/bin/dosbox-staging");
    QTest::newRow("keys twice, language cleared")
        << QStringLiteral("keys-twice") << false << QString();
    QTest::newRow("emulator keys kept in step, language set")
        << QStringLiteral("emulator-keys") << true << QStringLiteral("/usr/bin/dosbox");
    QTest::newRow("CR LF, language replaced") << QStringLiteral("crlf") << true << QString();
    QTest::newRow("byte-order mark")
        << QStringLiteral("bom") << false << QStringLiteral("/opt/dosbox-x/dosbox-x");
    QTest::newRow("values as shown in other spellings")
        << QStringLiteral("unchanged") << false << QString();
}

void TestProjectConfig::saveWritesTheGoldenBytes() {
    QFETCH(QString, name);
    QFETCH(bool, useLanguage);
    QFETCH(QString, dosboxPath);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    const ProjectStore store(StorePaths::fromStartDir(data.path()));
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("config"))));
    const QString config = store.paths().configFilePath(projectName);
    const QString index = store.paths().projectIndexPath();
    const QString before = golden(name + QStringLiteral(".ini"));
    if (QFileInfo::exists(before)) {
        writeBytes(config, readBytes(before));
        writeBytes(index, readBytes(golden(QStringLiteral("index.ini"))));
    }

    const ProjectSave snapshot{shownSettings(),
                               useLanguage,
                               QStringLiteral("/usr/share/dosbox/german.lng"),
                               QStringLiteral("/home/user/dos/GAME.EXE"),
                               dosboxPath,
                               std::nullopt,
                               std::nullopt};
    saveProject(store, projectName, snapshot);

    QCOMPARE(readBytes(config), readBytes(golden(name + QStringLiteral(".saved.ini"))));
    QCOMPARE(readBytes(index), readBytes(golden(name + QStringLiteral(".index.saved.ini"))));
}

// A file that holds every stored key: a Save of what the window loads from
// it changes nothing, whatever form its cycles take; a changed cycles is
// written to the stored key, which every emulator reads first.
void TestProjectConfig::cyclesAsWrittenSurviveASave_data() {
    QTest::addColumn<QByteArray>("cpuSection");
    QTest::addColumn<QString>("shown"); // what the window loads
    QTest::addColumn<QString>("changedTo");
    QTest::addColumn<QByteArray>("savedCpuSection");

    const auto kept = [](const char* name, const char* cpu, const char* shown) {
        QTest::newRow(name) << QByteArray(cpu) << QString::fromLatin1(shown) << QString()
                            << QByteArray(cpu);
    };
    kept("auto", "cycles=auto\r\n", "auto");
    kept("max", "cycles=max\r\n", "max");
    kept("max 80%", "cycles=max 80%\r\n", "max 80%");
    kept("fixed 20000", "cycles=fixed 20000\r\n", "fixed 20000");
    kept("a number", "cycles=20000\r\n", "20000");
    kept("Staging max", "cpu_cycles=max\r\n", "max");
    kept("Staging fixed", "cpu_cycles=20000\r\ncpu_cycles_protected=auto\r\n", "20000");
    kept("Staging different speeds", "cpu_cycles=20000\r\n", "20000, protected mode 60000");
    kept("Staging protected max", "cpu_cycles=20000\r\ncpu_cycles_protected=max\r\n", "auto 20000");
    kept("Staging keys beside a blank cycles", "cycles=\r\ncpu_cycles=max\r\n", "max");
    QTest::newRow("changed over Staging's keys")
        << QByteArray("cpu_cycles=20000\r\ncpu_cycles_protected=auto\r\n") << u"20000"_s
        << u"30000"_s
        << QByteArray("cpu_cycles=20000\r\ncpu_cycles_protected=auto\r\ncycles=30000\r\n");
    QTest::newRow("changed max") << QByteArray("cycles=max\r\n") << u"max"_s << u"fixed 12000"_s
                                 << QByteArray("cycles=fixed 12000\r\n");
}

void TestProjectConfig::cyclesAsWrittenSurviveASave() {
    QFETCH(QByteArray, cpuSection);
    QFETCH(QString, shown);
    QFETCH(QString, changedTo);
    QFETCH(QByteArray, savedCpuSection);

    const QByteArray otherSections =
        "[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\nenabled=true\r\n"
        "adlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
        "[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\n"
        "fullscreen=false\r\nautolock=false\r\n[dosbox]\r\nlanguage=\r\n";
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const ProjectStore store(StorePaths::fromStartDir(data.path()));
    QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("config"))));
    const QString config = store.paths().configFilePath(projectName);
    writeBytes(config, "[cpu]\r\n" + cpuSection + otherSections);

    EmulatorSettings settings = loadConfig(store, projectName).settings;
    QCOMPARE(settings.cycles, shown);
    if (!changedTo.isEmpty())
        settings.cycles = changedTo;
    saveProject(store, projectName, {settings, false, {}, {}, {}, std::nullopt, std::nullopt});

    QCOMPARE(readBytes(config), "[cpu]\r\n" + savedCpuSection + otherSections);
}

QTEST_GUILESS_MAIN(TestProjectConfig)
#include "tst_project_config.moc"
