// Rename and duplicate lose nothing: crash_renamer, with the sync recorder
// preloaded, is killed right after each change it makes to a data file in
// turn (every rename onto a file, every removal), and once at its first
// sync, before its journal is whole. After each kill the list
// file is one of its two versions and the other project is untouched; the
// next start-up finishes the change, and the data folder then holds the
// project whole under its old name or whole under its new one: the listed
// name's configuration file and index section byte for byte as before,
// nothing left of the name not listed. What an earlier version's note of a
// rename left is removed only as a copy. Two renamers run at once on one
// data folder, as two windows would.

#include "crash/patience.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;
using namespace Qt::StringLiterals;

namespace {

const QByteArray demoConfig = "[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount c /x\r\n";
const QByteArray otherConfig = "[cpu]\r\ncycles=1\r\n";
const QByteArray demoSection = "filedir=/games/demo\r\nlang=0\r\n";
const QByteArray index =
    "[default]\r\nfile=0\r\n[demo]\r\n" + demoSection + "[other]\r\nfiledir=/o\r\n";

void writeProjects(const QString& folder) {
    QDir().mkpath(folder + u"/config"_s);
    writeBytes(folder + u"/projekt.dat"_s, "default\r\ndemo\r\nother\r\n");
    writeBytes(folder + u"/config/demo.ini"_s, demoConfig);
    writeBytes(folder + u"/config/other.ini"_s, otherConfig);
    writeBytes(folder + u"/projekt.INI"_s, index);
}

// The index writeProjects writes.
QByteArray indexAsWritten() {
    return index;
}

QByteArray fileOf(const QString& folder, const QString& name) {
    const QString path = folder + u"/config/"_s + name + u".ini"_s;
    return QFileInfo::exists(path) ? readBytes(path) : QByteArray("<missing>");
}

// Whether `name` is whole in `folder`: its configuration file and its index
// section as the project had them.
bool isWhole(const QString& folder, const QString& name) {
    return fileOf(folder, name) == demoConfig &&
           readBytes(folder + u"/projekt.INI"_s)
               .contains('[' + name.toUtf8() + "]\r\n" + demoSection);
}

// The same with letter case ignored in the file's and the section's names,
// as the program finds them.
bool isWholeIgnoringCase(const QString& folder, const QString& name) {
    const QStringList files = QDir(folder + u"/config"_s).entryList(QDir::Files);
    const auto file = std::find_if(files.begin(), files.end(), [&name](const QString& candidate) {
        return candidate.compare(name + u".ini"_s, Qt::CaseInsensitive) == 0;
    });
    return file != files.end() && readBytes(folder + u"/config/"_s + *file) == demoConfig &&
           readBytes(folder + u"/projekt.INI"_s)
               .toLower()
               .contains('[' + name.toUtf8().toLower() + "]\r\n" + demoSection.toLower());
}

// Kills before the first change: at the first sync of a temporary, before
// the journal of the change is whole.
constexpr int killAtFirstSync = -1;

struct Run {
    bool ended;
    QProcess::ExitStatus status;
    int exitCode;
    QByteArray error;
};

Run runRenamer(const QStringList& arguments, int killAt, QProcess& process) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SYNC_RECORDER));
    // Under AddressSanitizer the recorder comes before its run-time library.
    environment.insert(u"ASAN_OPTIONS"_s,
                       environment.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    if (killAt > 0)
        environment.insert(u"KELVARIN_KILL_AT_CHANGE"_s, QString::number(killAt));
    if (killAt == killAtFirstSync)
        environment.insert(u"KELVARIN_KILL_AT_SYNC"_s, u"1"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CRASH_RENAMER), arguments);
    const bool ended = process.waitForFinished(kelvarin::crash::patienceMilliseconds);
    return {ended, process.exitStatus(), process.exitCode(), process.readAllStandardError()};
}

} // namespace

class TestRenameSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void killAtEachChangeLeavesOneWholeName_data();
    void killAtEachChangeLeavesOneWholeName();
    void leftoverIsRemovedOnlyAsACopy_data();
    void leftoverIsRemovedOnlyAsACopy();
    void twoRenamersAtOnce();
    void twoRenamersOfOneEntry();

private:
    QTemporaryDir home_;
};

// Desktop shortcuts go to a folder of the test's own.
void TestRenameSafety::initTestCase() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.path()));
}

void TestRenameSafety::killAtEachChangeLeavesOneWholeName_data() {
    QTest::addColumn<QStringList>("operation");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("newList");
    QTest::addColumn<bool>("oldStays");
    QTest::addColumn<int>("changes");
    QTest::addColumn<bool>("caseOnly"); // the names differ only in letter case

    QTest::newRow("rename") << QStringList{u"rename"_s, u"demo"_s, u"Demo Quest"_s}
                            << u"Demo Quest"_s << QByteArray("default\r\nDemo Quest\r\nother\r\n")
                            << false << 5 << false;
    QTest::newRow("duplicate") << QStringList{u"duplicate"_s, u"demo"_s} << u"demo (2)"_s
                               << QByteArray("default\r\ndemo\r\nother\r\ndemo (2)\r\n") << true
                               << 4 << false;
    // The file renamed, the index's header renamed, the list written, the
    // journal removed.
    QTest::newRow("rename of letter case")
        << QStringList{u"rename"_s, u"demo"_s, u"Demo"_s} << u"Demo"_s
        << QByteArray("default\r\nDemo\r\nother\r\n") << false << 4 << true;
}

void TestRenameSafety::killAtEachChangeLeavesOneWholeName() {
    QFETCH(QStringList, operation);
    QFETCH(QString, newName);
    QFETCH(QByteArray, newList);
    QFETCH(bool, oldStays);
    QFETCH(int, changes);
    QFETCH(bool, caseOnly);
    const auto whole = caseOnly ? isWholeIgnoringCase : isWhole;

    const QByteArray oldList = "default\r\ndemo\r\nother\r\n";
    int oldSeen = 0;
    int newSeen = 0;
    for (int killAt = killAtFirstSync;; killAt = std::max(killAt + 1, 1)) {
        QTemporaryDir root;
        const QString data = root.filePath(u"data"_s);
        writeProjects(data);
        QProcess renamer;
        const Run run = runRenamer(QStringList{data} + operation, killAt, renamer);
        QVERIFY2(run.ended, "the renamer hung");
        const QString context = killAt == killAtFirstSync ? u"killed at the first sync"_s
                                                          : u"killed at change %1"_s.arg(killAt);
        const QByteArray killedList = readBytes(data + u"/projekt.dat"_s);
        QVERIFY2(killedList == oldList || killedList == newList,
                 qPrintable(context + u": "_s + QString::fromUtf8(killedList)));
        // A duplicate never touches the original, nor does either the
        // other project.
        if (oldStays)
            QVERIFY2(isWhole(data, u"demo"_s), qPrintable(context));
        QCOMPARE(fileOf(data, u"other"_s), otherConfig);
        QVERIFY(readBytes(data + u"/projekt.INI"_s).contains("[other]\r\nfiledir=/o\r\n"));
        if (run.status == QProcess::NormalExit) {
            QVERIFY2(run.exitCode == 0, run.error.constData());
            QCOMPARE(killedList, newList);
            QVERIFY(isWhole(data, newName));
            // Done: nothing of the old name is left behind.
            QCOMPARE(QDir(data + u"/config"_s).entryList(QDir::Files),
                     oldStays ? (QStringList{u"demo (2).ini"_s, u"demo.ini"_s, u"other.ini"_s})
                              : (QStringList{newName + u".ini"_s, u"other.ini"_s}));
            QCOMPARE(killAt - 1, changes);
            break;
        }
        QVERIFY(killAt <= changes);
        // The next start-up finishes the change or leaves it undone: the
        // listed name's files are whole, the other name's are gone.
        QProcess opener;
        const Run open = runRenamer(QStringList{data, u"open"_s}, 0, opener);
        QVERIFY2(open.ended, "the renamer hung");
        QVERIFY2(open.status == QProcess::NormalExit && open.exitCode == 0, open.error.constData());
        const QByteArray list = readBytes(data + u"/projekt.dat"_s);
        QVERIFY2(list == oldList || list == newList, qPrintable(context));
        ++(list == oldList ? oldSeen : newSeen);
        const QString listed = list == oldList ? u"demo"_s : newName;
        QVERIFY2(whole(data, listed), qPrintable(context));
        if (oldStays)
            QVERIFY2(isWhole(data, u"demo"_s), qPrintable(context));
        const QString unlisted = list == oldList ? newName : u"demo"_s;
        if (!caseOnly && (!oldStays || list == oldList)) {
            QVERIFY2(fileOf(data, unlisted) == "<missing>", qPrintable(context));
            QVERIFY2(!readBytes(data + u"/projekt.INI"_s).contains('[' + unlisted.toUtf8() + ']'),
                     qPrintable(context));
        }
        QVERIFY(!QFileInfo::exists(data + u"/projekt.rename"_s));
        QVERIFY(!QFileInfo::exists(data + u"/projekt.journal"_s));
        QCOMPARE(fileOf(data, u"other"_s), otherConfig);
    }
    QVERIFY(oldSeen > 0);
    QVERIFY(newSeen > 0);
}

void TestRenameSafety::leftoverIsRemovedOnlyAsACopy_data() {
    QTest::addColumn<QByteArray>("file"); // of "Demo Quest", which the list lacks
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("removed");
    QTest::newRow("byte copies") << demoConfig << demoSection << true;
    QTest::newRow("the user's own") << otherConfig << QByteArray("filedir=/q\r\n") << false;
}

// A note of a rename from "demo" to "Demo Quest" is left, and the list holds
// "demo": the unlisted name's file and section go only when they are copies.
void TestRenameSafety::leftoverIsRemovedOnlyAsACopy() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(bool, removed);
    const QByteArray demoIndex = indexAsWritten();
    QTemporaryDir root;
    const QString data = root.filePath(u"data"_s);
    writeProjects(data);
    writeBytes(data + u"/config/Demo Quest.ini"_s, file);
    writeBytes(data + u"/projekt.INI"_s, demoIndex + "[Demo Quest]\r\n" + section);
    writeBytes(data + u"/projekt.rename"_s, "demo\nDemo Quest\n");
    QProcess opener;
    const Run open = runRenamer(QStringList{data, u"open"_s}, 0, opener);
    QVERIFY2(open.ended, "the renamer hung");
    QVERIFY2(open.status == QProcess::NormalExit && open.exitCode == 0, open.error.constData());
    QVERIFY(isWhole(data, u"demo"_s));
    QCOMPARE(fileOf(data, u"Demo Quest"_s), removed ? QByteArray("<missing>") : file);
    QCOMPARE(readBytes(data + u"/projekt.INI"_s),
             removed ? demoIndex : demoIndex + "[Demo Quest]\r\n" + section);
    QVERIFY(!QFileInfo::exists(data + u"/projekt.rename"_s));
}

// Two windows rename two projects at the same moment: both renames land,
// each with its files.
void TestRenameSafety::twoRenamersAtOnce() {
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir root;
        const QString data = root.filePath(u"data"_s);
        writeProjects(data);
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(CRASH_RENAMER), {data, u"rename"_s, u"demo"_s, u"Demo 1"_s});
        second.start(QStringLiteral(CRASH_RENAMER), {data, u"rename"_s, u"other"_s, u"Other 1"_s});
        QVERIFY(first.waitForFinished(kelvarin::crash::patienceMilliseconds) &&
                second.waitForFinished(kelvarin::crash::patienceMilliseconds));
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(readBytes(data + u"/projekt.dat"_s),
                 QByteArray("default\r\nDemo 1\r\nOther 1\r\n"));
        QVERIFY(isWhole(data, u"Demo 1"_s));
        QCOMPARE(fileOf(data, u"Other 1"_s), otherConfig);
        QCOMPARE(QDir(data + u"/config"_s).entryList(QDir::Files, QDir::Name),
                 (QStringList{u"Demo 1.ini"_s, u"Other 1.ini"_s}));
    }
}

// Both rename one project: one rename lands whole, the other is refused.
void TestRenameSafety::twoRenamersOfOneEntry() {
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir root;
        const QString data = root.filePath(u"data"_s);
        writeProjects(data);
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(CRASH_RENAMER), {data, u"rename"_s, u"demo"_s, u"One"_s});
        second.start(QStringLiteral(CRASH_RENAMER), {data, u"rename"_s, u"demo"_s, u"Two"_s});
        QVERIFY(first.waitForFinished(kelvarin::crash::patienceMilliseconds) &&
                second.waitForFinished(kelvarin::crash::patienceMilliseconds));
        QCOMPARE(first.exitCode() + second.exitCode(), 1);
        const QString winner = first.exitCode() == 0 ? u"One"_s : u"Two"_s;
        QCOMPARE(readBytes(data + u"/projekt.dat"_s),
                 "default\r\n" + winner.toUtf8() + "\r\nother\r\n");
        QVERIFY(isWhole(data, winner));
        QCOMPARE(QDir(data + u"/config"_s).entryList(QDir::Files, QDir::Name),
                 (QStringList{winner + u".ini"_s, u"other.ini"_s}));
    }
}

QTEST_GUILESS_MAIN(TestRenameSafety)
#include "tst_rename_safety.moc"
