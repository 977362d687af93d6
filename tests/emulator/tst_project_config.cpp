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

    const ProjectSave snapshot{shownSettings(), useLanguage,
                               QStringLiteral("/usr/share/dosbox/german.lng"),
                               QStringLiteral("/home/user/dos/GAME.EXE"), dosboxPath};
    saveProject(store, projectName, snapshot);

    QCOMPARE(readBytes(config), readBytes(golden(name + QStringLiteral(".saved.ini"))));
    QCOMPARE(readBytes(index), readBytes(golden(name + QStringLiteral(".index.saved.ini"))));
}

QTEST_GUILESS_MAIN(TestProjectConfig)
#include "tst_project_config.moc"
