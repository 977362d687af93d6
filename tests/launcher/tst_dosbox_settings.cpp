// With the real DOSBox 0.74-3, headless: settings saved through the session
// are what DOSBox reports when Start launches it. A probe appended to the
// project file's [autoexec] asks DOSBox with config -get, set (the BLASTER
// variable), mixer (the sound devices that exist) and mem.

#include "session/project_session.h"
#include "support/headless_environment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::HeadlessEnvironment;

namespace {

// Section, key and the name of the report file. The order is that of the expected values, which
// checkReports() pairs with these rows by index, so both must change together. The third entry
// becomes a DOS file name and must stay within eight characters, hence SENS for sensitivity.
const char* const probedKeys[][3] = {
    {"sblaster", "sbtype", "SBTYPE"},
    {"sblaster", "oplmode", "OPLMODE"},
    {"speaker", "tandy", "TANDY"},
    {"dos", "ems", "EMS"},
    {"dos", "xms", "XMS"},
    {"dosbox", "memsize", "MEMSIZE"},
    {"cpu", "cycles", "CYCLES"},
    {"sdl", "sensitivity", "SENS"},
    {"sdl", "autolock", "AUTOLOCK"},
    {"sdl", "fullscreen", "FULL"},
};

// The probe's commands, run on the drive that receives the reports.
QByteArray probeCommands() {
    // The first row becomes "config -get sblaster sbtype > SBTYPE.TXT". The closing exit ends
    // DOSBox, which would otherwise stay at its prompt.
    QByteArray lines;
    for (const auto& key : probedKeys)
        lines += QByteArray("config -get ") + key[0] + ' ' + key[1] + " > " + key[2] + ".TXT\r\n";
    return lines + "set > SET.TXT\r\nmixer > MIXER.TXT\r\nmem > MEM.TXT\r\nexit\r\n";
}

// Mounts the host folder as C: and changes to it, so the redirected reports appear there as
// ordinary host files.
QByteArray probe(const QString& drive) {
    return "[autoexec]\r\nmount c " + QFile::encodeName(drive) + "\r\nc:\r\n" + probeCommands();
}

QByteArray readFile(const QString& path) {
    // A file that cannot be opened gives a text of its own, so a report never written shows up as
    // such in a failed comparison and not as an empty value.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "key=value" edits of the settings, by stored key.
void applyEdits(EmulatorSettings& settings, const QStringList& edits) {
    for (const QString& edit : edits) {
        const QString key = edit.section(QLatin1Char('='), 0, 0);
        const QString value = edit.section(QLatin1Char('='), 1);
        const auto setting =
            std::find_if(settingTable.begin(), settingTable.end(),
                         [&key](const SettingEntry& s) { return key == QLatin1String(s.key); });
        QVERIFY2(setting != settingTable.end(), qPrintable(key));
        if (setting->isFlag())
            settings.*setting->flag = value == QLatin1String("true");
        else
            settings.*setting->text = value;
    }
}

// The devices named in the mixer's list, in alphabetical order.
QString mixerDevices(const QByteArray& listing) {
    QStringList devices;
    const QList<QByteArray> lines = listing.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray name = lines[i].trimmed().split(' ').front();
        if (!name.isEmpty() && name != "MASTER")
            devices << QString::fromLatin1(name);
    }
    devices.sort();
    return devices.join(QLatin1Char(' '));
}

QByteArray blaster(const QByteArray& set) {
    for (const QByteArray& line : set.split('\n'))
        if (line.startsWith("BLASTER="))
            return line.mid(8).trimmed();
    return "<none>";
}

// What DOSBox reports through the probe: config -get of each probed key, the
// BLASTER variable, the mixer's devices, and whether mem shows EMS and XMS.
struct Reports {
    // One value for each row of probedKeys, in the same order.
    QStringList values;
    QByteArray blasterVariable;
    QString devices;
    bool emsShown;
    bool xmsShown;
};

// Compares the report files in the drive folder with the expected values. There must be no more
// values than rows in probedKeys, as the index serves both. The first mismatch ends the helper, so
// the reports after it are not compared.
void checkReports(const QString& drive, const Reports& expected) {
    const QDir reports(drive);
    for (qsizetype i = 0; i < expected.values.size(); ++i) {
        const QString name = QString::fromLatin1(probedKeys[i][2]) + QStringLiteral(".TXT");
        QCOMPARE(QString::fromLatin1(readFile(reports.filePath(name)).trimmed()),
                 expected.values[i]);
    }
    QCOMPARE(blaster(readFile(reports.filePath(QStringLiteral("SET.TXT")))),
             expected.blasterVariable);
    QCOMPARE(mixerDevices(readFile(reports.filePath(QStringLiteral("MIXER.TXT")))),
             expected.devices);
    // mem prints these phrases only for memory that exists, so this checks the effect of the ems
    // and xms settings as well as their values.
    const QByteArray mem = readFile(reports.filePath(QStringLiteral("MEM.TXT")));
    QCOMPARE(mem.contains("free expanded memory"), expected.emsShown);
    QCOMPARE(mem.contains("free extended memory"), expected.xmsShown);
}

// A data folder with the folders config (the projects' files), drive (where
// the probe reports) and home (DOSBox's home, empty until DOSBox writes into
// it), DOSBox to run headless with that home.
class ProbeFolder {
public:
    // HOME is set to the path of the home folder before the body creates that folder; nothing uses
    // it in between.
    ProbeFolder()
        : headless_(QDir(data_.path()).filePath(QStringLiteral("home"))) {
        // mkdir() stands before && so that each folder is tried even after one has failed; made_
        // stays false once any has.
        for (const char* sub : {"config", "drive", "home"})
            made_ = QDir(data_.path()).mkdir(QLatin1String(sub)) && made_;
    }

    bool isValid() const { return data_.isValid() && made_; }
    QString path() const { return data_.path(); }

private:
    // The order of the members matters: headless_ is built from the path of data_, and on
    // destruction the environment is restored before the folder is removed.
    QTemporaryDir data_;
    bool made_ = true;
    HeadlessEnvironment headless_;
};

} // namespace

class TestDosboxSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void dosboxUsesTheSavedSettings_data();
    void dosboxUsesTheSavedSettings();
    void handWrittenCyclesSurviveASaveAndApply_data();
    void handWrittenCyclesSurviveASaveAndApply();
    void projectWithoutAFileRunsWithTheDefaults();
};

void TestDosboxSettings::initTestCase() {
    // A failure here keeps Qt Test from running the test functions, so a missing DOSBox gives one
    // clear message and not a failure for each row.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty(),
             "DOSBox is not installed (Debian package dosbox)");
}

void TestDosboxSettings::dosboxUsesTheSavedSettings_data() {
    QTest::addColumn<QByteArray>("handWritten"); // the project file before the load
    QTest::addColumn<QStringList>("edits");      // made in the shown settings before Save
    // What DOSBox reports: config -get of each probed key, the BLASTER
    // variable, the mixer's devices, and whether mem shows EMS and XMS.
    QTest::addColumn<QStringList>("reported");
    QTest::addColumn<QByteArray>("blasterVariable");
    QTest::addColumn<QString>("devices");
    QTest::addColumn<bool>("emsShown");
    QTest::addColumn<bool>("xmsShown");
    // The text the status must end with. Empty means that the status may hold no note in
    // parentheses at all.
    QTest::addColumn<QString>("statusEnd");

    // sbtype oplmode tandy ems xms memsize cycles sensitivity autolock fullscreen
    const auto reported = [](const char* text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '));
    };
    // The three digits that begin a row's name are these flags in order: 110 is enabled and adlib
    // without cms.
    const auto flags = [](bool enabled, bool adlib, bool cms) {
        const auto text = [](bool set) { return set ? "true" : "false"; };
        return QStringList{QStringLiteral("enabled=") + QLatin1String(text(enabled)),
                           QStringLiteral("adlib=") + QLatin1String(text(adlib)),
                           QStringLiteral("cms=") + QLatin1String(text(cms))};
    };

    QTest::newRow("110 SB and FM, the defaults")
        << QByteArray() << flags(true, true, false)
        << reported("sb16 auto auto true true 16 40000 100 false false")
        << QByteArray("A220 I7 D1 H5 T6") << QStringLiteral("FM SB SPKR") << true << true
        << QString();
    // The four edits come back as A240 I5 D3 H7 in BLASTER. With adlib off, oplmode is none and FM
    // is gone from the mixer.
    QTest::newRow("100 SB alone, other port and channels")
        << QByteArray()
        << flags(true, false, false) + QStringList{QStringLiteral("base=240"),
                                                   QStringLiteral("irq=5"), QStringLiteral("dma=3"),
                                                   QStringLiteral("hdma=7")}
        << reported("sb16 none auto true true 16 40000 100 false false")
        << QByteArray("A240 I5 D3 H7 T6") << QStringLiteral("SB SPKR") << true << true << QString();
    // FM together with CMS needs oplmode opl2, where FM alone beside the Sound Blaster is left at
    // auto.
    QTest::newRow("111 SB, FM and CMS, Tandy")
        << QByteArray() << flags(true, true, true) + QStringList{QStringLiteral("tandy=true")}
        << reported("sb16 opl2 on true true 16 40000 100 false false")
        << QByteArray("A220 I7 D1 H5 T6") << QStringLiteral("CMS FM SB SPKR TANDY") << true << true
        << QString();
    QTest::newRow("101 SB and CMS, no EMS")
        << QByteArray() << flags(true, false, true) + QStringList{QStringLiteral("emssize=0")}
        << reported("sb16 cms auto false true 16 40000 100 false false")
        << QByteArray("A220 I7 D1 H5 T6") << QStringLiteral("CMS SB SPKR") << false << true
        << QString();
    // With the Sound Blaster off there is no BLASTER variable, yet oplmode opl3 keeps the FM
    // device.
    QTest::newRow("010 FM alone, no XMS")
        << QByteArray() << flags(false, true, false) + QStringList{QStringLiteral("xmssize=0")}
        << reported("none opl3 auto true false 16 40000 100 false false") << QByteArray("<none>")
        << QStringLiteral("FM SPKR") << true << false << QString();
    // CMS without a Sound Blaster is had through sbtype gb, which brings no FM although oplmode is
    // auto. The setting sinewave has no effect here and must be named in the status.
    QTest::newRow("001 CMS alone, no memory pools, sinewave")
        << QByteArray()
        << flags(false, false, true) + QStringList{QStringLiteral("emssize=0"),
                                                   QStringLiteral("xmssize=0"),
                                                   QStringLiteral("sinewave=true")}
        << reported("gb auto auto false false 16 40000 100 false false") << QByteArray("<none>")
        << QStringLiteral("CMS SPKR") << false << false
        << QStringLiteral("  (not applied by DOSBox 0.74-3: sinewave)");
    // The blanks after 75 test padded values: DOSBox must report plain 75.
    QTest::newRow("011 FM and CMS, cycles, mouse, fullscreen")
        << QByteArray()
        << flags(false, true, true) +
               QStringList{QStringLiteral("cycles=12345"), QStringLiteral("sensitivity=75      "),
                           QStringLiteral("autolock=true"), QStringLiteral("fullscreen=true")}
        << reported("gb opl2 auto true true 16 12345 75 true true") << QByteArray("<none>")
        << QStringLiteral("CMS FM SPKR") << true << true << QString();
    // An empty cycles value is reported as auto. Asking for 60 of XMS raises memsize from 16 to
    // 63, and the status must still name xmssize as not applied.
    QTest::newRow("000 no sound, empty cycles, more XMS than fits")
        << QByteArray()
        << flags(false, false, false) +
               QStringList{QStringLiteral("cycles="), QStringLiteral("xmssize=60  ")}
        << reported("none none auto true true 63 auto 100 false false") << QByteArray("<none>")
        << QStringLiteral("SPKR") << true << true
        << QStringLiteral("  (not applied by DOSBox 0.74-3: xmssize)");
    // Without edits this row checks that values written by hand survive loading and saving. The
    // type sbpro1 is kept and not replaced by the sb16 of the other Sound Blaster rows.
    QTest::newRow("hand-written sbbase=240 and sbtype=sbpro1")
        << QByteArray("[sblaster]\r\nsbbase=240\r\nsbtype=sbpro1\r\n") << QStringList()
        << reported("sbpro1 auto auto true true 16 40000 100 false false")
        << QByteArray("A240 I7 D1 T2") // an SB Pro has no high DMA channel
        << QStringLiteral("FM SB SPKR") << true << true << QString();
}

void TestDosboxSettings::dosboxUsesTheSavedSettings() {
    QFETCH(QByteArray, handWritten);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, reported);
    QFETCH(QByteArray, blasterVariable);
    QFETCH(QString, devices);
    QFETCH(bool, emsShown);
    QFETCH(bool, xmsShown);
    QFETCH(QString, statusEnd);

    const ProbeFolder data;
    QVERIFY(data.isValid());
    const QDir folder(data.path());
    const QString config = folder.filePath(QStringLiteral("config/default.ini"));
    const QString drive = folder.filePath(QStringLiteral("drive"));
    QFile list(folder.filePath(QStringLiteral("projekt.dat")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("default\r\n");
    list.close();
    if (!handWritten.isEmpty()) {
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(handWritten);
    }

    ProjectSession session;
    EmulatorSettings shown;
    QString status;
    connect(&session, &ProjectSession::settingsLoaded, this,
            [&shown](const EmulatorSettings& loaded) { shown = loaded; });
    connect(&session, &ProjectSession::statusChanged, this,
            [&status](const QString& text) { status = text; });
    session.startUp(data.path());
    QVERIFY(session.select(0));
    if (!handWritten.isEmpty()) { // the window shows what DOSBox will use
        QCOMPARE(shown.sbBase, QStringLiteral("240"));
        QVERIFY(shown.sbEnabled);
    }
    applyEdits(shown, edits);
    session.save(shown);
    const QByteArray saved = readFile(config);
    if (!handWritten.isEmpty())
        QVERIFY2(saved.contains("\nsbbase=240\r\n") && saved.contains("\nsbtype=sbpro1\r\n"),
                 saved.constData());

    QFile file(config);
    QVERIFY(file.open(QIODevice::Append));
    file.write(probe(drive));
    file.close();
    session.start(QString());

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QVERIFY2(status.contains(QStringLiteral(" -conf ") + config + QStringLiteral(" -conf ") +
                             cache + QStringLiteral("/launch-")),
             qPrintable(status));
    QVERIFY2(status.endsWith(statusEnd) && (statusEnd.isEmpty() ? !status.contains(u'(') : true),
             qPrintable(status));
    QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList()); // the launch file is gone

    checkReports(drive, {reported, blasterVariable, devices, emsShown, xmsShown});
}

// Cycles as DOSBox users write them, and Staging's own keys: a Save of what
// the window loads keeps the lines byte for byte, and DOSBox runs them.
void TestDosboxSettings::handWrittenCyclesSurviveASaveAndApply_data() {
    QTest::addColumn<QByteArray>("cpuLines");
    QTest::addColumn<QString>("reported"); // config -get cpu cycles

    QTest::newRow("max") << QByteArray("cycles=max\r\n") << QStringLiteral("max");
    QTest::newRow("fixed 20000") << QByteArray("cycles=fixed 20000\r\n")
                                 << QStringLiteral("fixed 20000");
    QTest::newRow("max 80%") << QByteArray("cycles=max 80%\r\n") << QStringLiteral("max 80%");
    QTest::newRow("Staging's max") << QByteArray("cpu_cycles=max\r\n") << QStringLiteral("max");
    QTest::newRow("Staging's fixed speed")
        << QByteArray("cpu_cycles=20000\r\ncpu_cycles_protected=auto\r\n")
        << QStringLiteral("20000");
}

void TestDosboxSettings::handWrittenCyclesSurviveASaveAndApply() {
    QFETCH(QByteArray, cpuLines);
    QFETCH(QString, reported);

    const ProbeFolder data;
    QVERIFY(data.isValid());
    const QDir folder(data.path());
    const QString config = folder.filePath(QStringLiteral("config/default.ini"));
    const QString drive = folder.filePath(QStringLiteral("drive"));
    QFile list(folder.filePath(QStringLiteral("projekt.dat")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("default\r\n");
    list.close();
    QFile handWritten(config);
    QVERIFY(handWritten.open(QIODevice::WriteOnly));
    handWritten.write("[cpu]\r\n" + cpuLines);
    handWritten.close();

    ProjectSession session;
    EmulatorSettings shown;
    connect(&session, &ProjectSession::settingsLoaded, this,
            [&shown](const EmulatorSettings& loaded) { shown = loaded; });
    session.startUp(data.path());
    QVERIFY(session.select(0));
    QCOMPARE(shown.cycles, reported);
    session.save(shown);
    const QByteArray saved = readFile(config);
    QVERIFY2(saved.startsWith("[cpu]\r\n" + cpuLines + '['), saved.constData());

    QFile file(config);
    QVERIFY(file.open(QIODevice::Append));
    file.write(probe(drive));
    file.close();
    QVERIFY(session.start(QString()));
    QCOMPARE(
        QString::fromLatin1(readFile(QDir(drive).filePath(QStringLiteral("CYCLES.TXT"))).trimmed()),
        reported);
}

// A project never saved has no file: DOSBox gets Kelvarin's defaults from the
// launch file alone, and neither falls back to a configuration file of its
// own nor writes one into the home folder. The probe runs as the target.
void TestDosboxSettings::projectWithoutAFileRunsWithTheDefaults() {
    const ProbeFolder data;
    QVERIFY(data.isValid());
    const QDir folder(data.path());
    const QString drive = folder.filePath(QStringLiteral("drive"));
    // Given a program, DOSBox mounts its folder as C: and runs it there, so the reports land in
    // the drive folder without a mount command.
    const QString probeBatch = QDir(drive).filePath(QStringLiteral("PROBE.BAT"));
    QFile batch(probeBatch);
    QVERIFY(batch.open(QIODevice::WriteOnly));
    batch.write(probeCommands());
    batch.close();

    ProjectSession session;
    session.startUp(data.path());
    session.setTarget(probeBatch);
    QVERIFY(session.start(QString()));

    // The same values as in the row "110 SB and FM, the defaults", reached here without a saved
    // project file.
    checkReports(drive, {QStringLiteral("sb16 auto auto true true 16 40000 100 false false")
                             .split(QLatin1Char(' ')),
                         "A220 I7 D1 H5 T6", QStringLiteral("FM SB SPKR"), true, true});
    // Neither starting the session, setting a target nor launching may create the project's file;
    // only saving does.
    QVERIFY(!folder.exists(QStringLiteral("config/default.ini")));
    // The home folder holds only the cache folder of the launch files.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("home")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".cache")});
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestDosboxSettings)
#include "tst_dosbox_settings.moc"
