// What reaches the disk when crash_saver saves a project through the store,
// as a preloaded library records it in that process: each temporary is synced
// before it is renamed onto its file; a change of several files has its
// journal synced after its temporaries and before its first rename; and the
// file's folder is synced after the rename, before the next change begins
// (the next sync of a temporary), so that neither the content nor the new
// name can be lost once a save has returned. A kill cannot show this; a
// power loss could. The renames also show that one user action replaces
// each file once.

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

// One recorded call: its function and the paths it named.
struct Call {
    QByteArray function;
    QList<QString> paths;

    bool isSync() const { return function == "fsync" || function == "fdatasync"; }
    bool isRename() const { return function == "rename" || function.startsWith("renameat"); }
};

QList<Call> readCalls(const QString& log) {
    QList<Call> calls;
    for (const QByteArray& line : readBytes(log).split('\n')) {
        if (line.isEmpty())
            continue;
        QByteArrayList fields = line.split('\t');
        Call call{fields.takeFirst(), {}};
        for (const QByteArray& path : fields)
            call.paths.append(QFile::decodeName(path));
        calls.append(call);
    }
    return calls;
}

bool isTemporary(const QString& path) {
    return QFileInfo(path).fileName().contains(QLatin1String(".kelvarin-"));
}

QString describe(const Call& call) {
    return QString::fromLatin1(call.function) + u' ' + call.paths.join(u' ');
}

} // namespace

class TestSyncedSaves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void temporaryBeforeRenameFolderAfter_data();
    void temporaryBeforeRenameFolderAfter();
};

void TestSyncedSaves::temporaryBeforeRenameFolderAfter_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("savedFiles");

    QTest::newRow("plain files") << false
                                 << QStringList{QStringLiteral("data/projekt.dat"),
                                                QStringLiteral("data/projekt.INI"),
                                                QStringLiteral("data/config/demo.ini")};
    QTest::newRow("settings file as a link into another folder")
        << true
        << QStringList{QStringLiteral("data/projekt.dat"), QStringLiteral("data/projekt.INI"),
                       QStringLiteral("real/demo.ini")};
}

void TestSyncedSaves::temporaryBeforeRenameFolderAfter() {
    QFETCH(bool, linked);
    QFETCH(QStringList, savedFiles);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The recorder names files by the paths the system resolves.
    const QString root = QDir(dir.path()).canonicalPath();
    const QString data = root + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(data + QStringLiteral("/config")));
    if (linked) {
        QVERIFY(QDir().mkpath(root + QStringLiteral("/real")));
        writeBytes(root + QStringLiteral("/real/demo.ini"), "");
        QVERIFY(QFile::link(QStringLiteral("../../real/demo.ini"),
                            data + QStringLiteral("/config/demo.ini")));
    }
    const QString log = root + QStringLiteral("/calls");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SYNC_RECORDER));
    environment.insert(QStringLiteral("KELVARIN_SYNC_LOG"), log);
    // Under AddressSanitizer the recorder comes before its run-time library.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    QProcess saver;
    saver.setProcessEnvironment(environment);
    // Two iterations: the first makes the files, the second replaces them.
    saver.start(QStringLiteral(CRASH_SAVER), {data, root + QStringLiteral("/progress"),
                                              QStringLiteral("1"), QStringLiteral("2")});
    QVERIFY(saver.waitForFinished(60000));
    const QByteArray errors = saver.readAllStandardError();
    if (errors.contains("ASan runtime does not come first"))
        QSKIP("the sanitizer's run-time library refuses a library loaded before it");
    QVERIFY2(saver.exitStatus() == QProcess::NormalExit && saver.exitCode() == 0,
             errors.constData());

    const QList<Call> calls = readCalls(log);
    QSet<QString> renamedOnto;
    QMap<QString, int> renamesOnto;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (!calls[i].isRename())
            continue;
        const QString temporary = calls[i].paths.value(0);
        const QString file = calls[i].paths.value(1);
        const QString folder = QFileInfo(file).path();
        const QString context = describe(calls[i]);
        QVERIFY2(QFileInfo(temporary).path() == folder,
                 qPrintable(context + QStringLiteral(": temporary in another folder")));
        const bool temporarySynced =
            std::any_of(calls.cbegin(), calls.cbegin() + i, [&](const Call& call) {
                return call.isSync() && call.paths.value(0) == temporary;
            });
        QVERIFY2(temporarySynced, qPrintable(context + QStringLiteral(": temporary not synced")));
        // The Save changes three files: a change with a journal.
        if (temporary.endsWith(QLatin1String(".kelvarin-new"))) {
            const auto temporarySync =
                std::find_if(calls.cbegin(), calls.cbegin() + i, [&](const Call& call) {
                    return call.isSync() && call.paths.value(0) == temporary;
                });
            const bool journalSynced =
                std::any_of(temporarySync, calls.cbegin() + i, [&](const Call& call) {
                    return call.isSync() &&
                           call.paths.value(0) == data + QStringLiteral("/projekt.journal");
                });
            QVERIFY2(journalSynced,
                     qPrintable(context + QStringLiteral(": no journal synced before it")));
        }
        const auto nextChange =
            std::find_if(calls.cbegin() + i + 1, calls.cend(), [](const Call& call) {
                return call.isSync() && isTemporary(call.paths.value(0));
            });
        const bool folderSynced =
            std::any_of(calls.cbegin() + i + 1, nextChange, [&](const Call& call) {
                return call.isSync() && call.paths.value(0) == folder;
            });
        QVERIFY2(folderSynced,
                 qPrintable(context +
                            QStringLiteral(": the folder is not synced before the next change")));
        renamedOnto.insert(file.mid(root.size() + 1));
        ++renamesOnto[file.mid(root.size() + 1)];
    }
    QCOMPARE(renamedOnto, QSet<QString>(savedFiles.cbegin(), savedFiles.cend()));
    // Per iteration a Save replaces the list, the index (its drives
    // included) and the configuration file once each; the autoexec editor's
    // OK then replaces the configuration file once more.
    const QMap<QString, int> twoIterations{
        {savedFiles[0], 2}, {savedFiles[1], 2}, {savedFiles[2], 4}};
    QCOMPARE(renamesOnto, twoIterations);
}

QTEST_GUILESS_MAIN(TestSyncedSaves)
#include "tst_synced_saves.moc"
