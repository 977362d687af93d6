// An import of many games is one batch that a kill cannot leave half done:
// `kelvarin --import`, with the sync recorder preloaded, is killed right
// after each change it makes to a data file in turn, and after each kill the
// list is the old one or names every new project, each listed project has
// its configuration file and index section whole, and the projects that were
// there before keep their files byte for byte. A run that is not killed
// changes each file once: the new configuration files, the index, the list;
// then it removes its journal. Each file it writes reaches the disk before
// it is renamed into place, and each folder that took one is synced after,
// so a power loss cannot leave an empty file or an old name behind.

#include "crash/patience.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;
using namespace Qt::StringLiterals;

namespace {

const QByteArray oldList = "default\r\ndemo\r\n";
const QByteArray demoConfig = "[cpu]\r\ncycles=3000\r\n";
const QByteArray oldIndex = "[default]\r\nfile=0\r\n[demo]\r\nfiledir=/games/demo\r\nlang=0\r\n";
const QStringList games = {u"Alpha"_s, u"Beta"_s, u"Gamma"_s};

void writeDataFolder(const QString& folder) {
    QVERIFY(QDir().mkpath(folder + u"/config"_s));
    writeBytes(folder + u"/projekt.dat"_s, oldList);
    writeBytes(folder + u"/config/demo.ini"_s, demoConfig);
    writeBytes(folder + u"/projekt.INI"_s, oldIndex);
}

// Runs the import, killed at the `killAt`th change of a data file (none for
// 0), its syncs and renames recorded into `log` when one is named; whether
// it ended by itself, with exit code 0. The running test fails when the
// import hangs.
bool runImport(const QString& data, const QString& gamesFolder, const QString& home, int killAt,
               const QString& log = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SYNC_RECORDER));
    if (!log.isEmpty())
        environment.insert(u"KELVARIN_SYNC_LOG"_s, log);
    environment.insert(u"ASAN_OPTIONS"_s,
                       environment.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    if (killAt > 0)
        environment.insert(u"KELVARIN_KILL_AT_CHANGE"_s, QString::number(killAt));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELVARIN_PROGRAM),
                  {u"--data-dir"_s, data, u"--import"_s, gamesFolder});
    if (!process.waitForFinished(kelvarin::crash::patienceMilliseconds)) {
        QTest::qFail("the import hung", __FILE__, __LINE__);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList configFiles(const QString& data) {
    return QDir(data + u"/config"_s).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The recorder's lines, each split into its function and paths.
QList<QStringList> recordedCalls(const QString& log) {
    QList<QStringList> calls;
    for (const QByteArray& line : readBytes(log).split('\n'))
        if (!line.isEmpty())
            calls.append(QString::fromUtf8(line).split(u'\t'));
    return calls;
}

bool isSync(const QStringList& call) {
    return call[0] == "fsync"_L1 || call[0] == "fdatasync"_L1;
}

} // namespace

class TestImportSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killAtEachChangeLeavesTheOldFolderOrEveryNewProject();
    void eachFileIsSyncedBeforeItsRenameAndItsFolderAfter();
};

void TestImportSafety::eachFileIsSyncedBeforeItsRenameAndItsFolderAfter() {
    QTemporaryDir temporary;
    // The recorder names files by the paths the system resolves.
    const QString root = QDir(temporary.path()).canonicalPath();
    const QString home = root + u"/home"_s;
    const QString gamesFolder = root + u"/games"_s;
    for (const QString& game : games) {
        QVERIFY(QDir().mkpath(gamesFolder + u'/' + game));
        writeBytes(gamesFolder + u'/' + game + u'/' + game.toUpper() + u".EXE"_s, "MZ");
    }
    QVERIFY(QDir().mkpath(home));
    const QString data = root + u"/data"_s;
    writeDataFolder(data);
    const QString log = root + u"/calls"_s;
    QVERIFY(runImport(data, gamesFolder, home, 0, log));

    const QList<QStringList> calls = recordedCalls(log);
    QStringList renamedOnto;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QStringList& call = calls[i];
        if (isSync(call) || call.size() < 3 || !call[2].startsWith(data + u'/'))
            continue;
        const QString context = call.join(u' ');
        const auto synced = [&](qsizetype from, qsizetype to, const QString& path) {
            return std::any_of(calls.cbegin() + from, calls.cbegin() + to,
                               [&](const QStringList& c) { return isSync(c) && c[1] == path; });
        };
        QVERIFY2(synced(0, i, call[1]), qPrintable(context + u": not synced before"_s));
        QVERIFY2(synced(i + 1, calls.size(), QFileInfo(call[2]).path()),
                 qPrintable(context + u": its folder not synced after"_s));
        renamedOnto << call[2].mid(data.size() + 1);
    }
    for (const QString& file :
         {u"projekt.dat"_s, u"projekt.INI"_s, u"config/Alpha.ini"_s, u"config/Gamma.ini"_s})
        QVERIFY2(renamedOnto.contains(file), qPrintable(renamedOnto.join(u", "_s)));
}

void TestImportSafety::killAtEachChangeLeavesTheOldFolderOrEveryNewProject() {
    QTemporaryDir root;
    const QString home = root.filePath(u"home"_s);
    const QString gamesFolder = root.filePath(u"games"_s);
    for (const QString& game : games) {
        QVERIFY(QDir().mkpath(gamesFolder + u'/' + game));
        writeBytes(gamesFolder + u'/' + game + u"/"_s + game.toUpper() + u".EXE"_s, "MZ");
    }
    QVERIFY(QDir().mkpath(home));

    // What an import that is not killed writes.
    const QString finished = root.filePath(u"finished"_s);
    writeDataFolder(finished);
    QVERIFY(runImport(finished, gamesFolder, home, 0));
    const QByteArray newList = readBytes(finished + u"/projekt.dat"_s);
    const QByteArray newIndex = readBytes(finished + u"/projekt.INI"_s);
    QCOMPARE(newList, oldList + "Alpha\r\nBeta\r\nGamma\r\n");
    QVERIFY(newIndex.startsWith(oldIndex));

    int oldSeen = 0;
    int newSeen = 0;
    // The configuration files, the index, the list, the journal's removal.
    const int changes = int(games.size()) + 3;
    for (int killAt = 1; killAt <= changes + 1; ++killAt) {
        const QString data = root.filePath(u"data%1"_s.arg(killAt));
        writeDataFolder(data);
        const bool ended = runImport(data, gamesFolder, home, killAt);
        if (QTest::currentTestFailed())
            return;
        const QString context = u"killed at change %1"_s.arg(killAt);
        const QByteArray list = readBytes(data + u"/projekt.dat"_s);
        const QByteArray index = readBytes(data + u"/projekt.INI"_s);
        QVERIFY2(list == oldList || list == newList, qPrintable(context));
        QVERIFY2(index == oldIndex || index == newIndex, qPrintable(context));
        QCOMPARE(readBytes(data + u"/config/demo.ini"_s), demoConfig);
        // A new configuration file is whole wherever it stands; temporaries
        // a kill leaves are the store's own and removed at its next write.
        for (const QString& file : configFiles(data)) {
            if (file.endsWith(u".kelvarin-tmp"_s) || file.endsWith(u".kelvarin-new"_s))
                continue;
            QVERIFY2(QFileInfo::exists(finished + u"/config/"_s + file),
                     qPrintable(context + u": "_s + file));
            QCOMPARE(readBytes(data + u"/config/"_s + file),
                     readBytes(finished + u"/config/"_s + file));
        }
        if (list == newList) {
            ++newSeen;
            QCOMPARE(index, newIndex);
            for (const QString& game : games)
                QVERIFY2(QFileInfo::exists(data + u"/config/"_s + game + u".ini"_s),
                         qPrintable(context));
        } else {
            ++oldSeen;
        }
        if (ended) {
            QCOMPARE(killAt, changes + 1);
            QCOMPARE(configFiles(data), configFiles(finished));
        }
    }
    QVERIFY(oldSeen > 0);
    QVERIFY(newSeen > 0);
}

QTEST_GUILESS_MAIN(TestImportSafety)
#include "tst_import_safety.moc"
