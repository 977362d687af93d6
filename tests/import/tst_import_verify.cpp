// The verification of an import by the real DOSBox 0.74-3: originals made
// by the test in a game folder, planned as an import plans them, and run
// twice headless (the original as its launcher runs it, the project as Start
// would); what the emulator applies otherwise is named.

#include "import/import_verify.h"
#include "import_fixtures.h"
#include "support/headless_environment.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// What a test does to the plan before it is verified, as a user could in
// the preview.
enum class Change { None, Target, WorkingDir };

} // namespace

class ImportVerifyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void differencesNamed_data();
    void differencesNamed();
    void originalsAreReproduced_data();
    void originalsAreReproduced();
    void runsChangeNoFile();
    void cancelledRunsGiveNoVerdict();
    void plainFoldersAreNotRun();

private:
    // The plan of games/keen/dosbox.conf holding `conf`, beside KEEN4E.BAT
    // and SETUP.BAT.
    ImportPlan keenPlan(const QString& games, const QByteArray& conf);

    QTemporaryDir home_;
    QTemporaryDir data_;
    std::optional<HeadlessEnvironment> environment_;
};

void ImportVerifyTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
        QSKIP("no dosbox on the search path");
    environment_.emplace(home_.path());
}

ImportPlan ImportVerifyTest::keenPlan(const QString& games, const QByteArray& conf) {
    makeFile(games, QStringLiteral("keen/KEEN4E.BAT"), "@echo off\r\n");
    makeFile(games, QStringLiteral("keen/SETUP.BAT"), "@echo off\r\n");
    makeFile(games, QStringLiteral("keen/dosbox.conf"), conf);
    const QList<ImportPlan> plans = planImport(games + QStringLiteral("/keen/dosbox.conf"), games);
    return plans.value(0);
}

void ImportVerifyTest::differencesNamed_data() {
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<int>("change");
    // "@" stands for the game folder, "^" for the folder of games.
    QTest::addColumn<QStringList>("differences");

    const QByteArray mountAndRun = "[autoexec]\nmount c .\nc:\nkeen4e\n";
    QTest::newRow("every value set as the emulator's own")
        << "[sdl]\nautolock=true\n[cpu]\ncycles=auto\n" + mountAndRun << int(Change::None)
        << QStringList();
    QTest::newRow("another program chosen")
        << "[sdl]\nautolock=true\n[cpu]\ncycles=auto\n" + mountAndRun << int(Change::Target)
        << QStringList{QStringLiteral("program: the original runs C:\\KEEN4E, the project "
                                      "C:\\SETUP")};
    QTest::newRow("a jump over a mount")
        << QByteArray("[sdl]\nautolock=true\n[cpu]\ncycles=auto\n[autoexec]\nmount c .\ngoto "
                      "run\nmount c ..\n:run\nc:\nkeen4e\n")
        << int(Change::None)
        << QStringList{QStringLiteral("drive C: the original has local directory @/ C_DRIVE, the "
                                      "project local directory ^/ C_DRIVE")};
    QTest::newRow("a mount option left out")
        << QByteArray("[sdl]\nautolock=true\n[cpu]\ncycles=auto\n[autoexec]\nmount c . -t "
                      "floppy\nc:\nkeen4e\n")
        << int(Change::None)
        << QStringList{QStringLiteral("drive C: the original has local directory @/ C_FLOPPY, the "
                                      "project local directory @/ C_DRIVE")};
    QTest::newRow("the original's values kept in another working directory")
        << "[sdl]\nautolock=true\n[cpu]\ncycles=20000\n" + mountAndRun << int(Change::WorkingDir)
        << QStringList();
}

void ImportVerifyTest::differencesNamed() {
    QFETCH(QByteArray, conf);
    QFETCH(int, change);
    QFETCH(QStringList, differences);
    QTemporaryDir games;
    ImportPlan plan = keenPlan(games.path(), conf);
    QVERIFY(needsVerification(plan));
    if (change == int(Change::Target))
        plan.target = games.filePath(QStringLiteral("keen/SETUP.BAT"));
    if (change == int(Change::WorkingDir))
        changeWorkingDir(plan, games.path());

    const ImportVerification verification =
        verifyImport(plan, {QStringLiteral("dosbox"), data_.path()});
    QCOMPARE(verification.failure, QString());
    differences.replaceInStrings(QStringLiteral("@"), games.filePath(QStringLiteral("keen")));
    differences.replaceInStrings(QStringLiteral("^"), games.path());
    QCOMPARE(verification.differences, differences);
}

// Small originals, one for each way an import once lost what the original
// made DOSBox 0.74-3 apply (keys left unset, a home folder's "~", the
// variables of set lines in a mount path, a drive change written with a
// slash): each is imported, given the emulator's own
// values for the keys it does not set, and run both ways; every value, every
// drive and the program started agree.
void ImportVerifyTest::originalsAreReproduced_data() {
    QTest::addColumn<QByteArray>("conf"); // games/keen/dosbox.conf
    const QByteArray run = "c:\nkeen4e\n";
    QTest::newRow("only [autoexec]") << "[autoexec]\nmount c .\n" + run;
    QTest::newRow("a home folder's ~") << "[autoexec]\nmount c ~/games/keen\n" + run;
    QTest::newRow("a variable set before the mount")
        << "[autoexec]\nset GAME=keen\nmount c ../%GAME%\n" + run;
    QTest::newRow("a variable not set is empty") << "[autoexec]\nmount c ../ke%UNSET%en\n" + run;
    QTest::newRow("tandy auto") << "[speaker]\ntandy=auto\n[autoexec]\nmount c .\n" + run;
    QTest::newRow("tandy off") << "[speaker]\ntandy=off\n[autoexec]\nmount c .\n" + run;
    QTest::newRow("8 MB of memory") << "[dosbox]\nmemsize=8\n[autoexec]\nmount c .\n" + run;
    QTest::newRow("64 MB of memory") << "[dosbox]\nmemsize=64\n[autoexec]\nmount c .\n" + run;
    QTest::newRow("a drive changed by a slash")
        << QByteArray("[autoexec]\nmount c .\nC:/keen4e.bat\n");
    QTest::newRow("a Sound Blaster and EMS of its own")
        << "[sblaster]\nsbtype=sbpro1\nirq=5\n[dos]\nems=false\n[autoexec]\nmount c .\n" + run;
}

void ImportVerifyTest::originalsAreReproduced() {
    QFETCH(QByteArray, conf);
    QTemporaryDir games;
    makeFile(home_.path(), QStringLiteral("games/keen/KEEN4E.BAT"), "@echo off\r\n");
    ImportPlan plan = keenPlan(games.path(), conf);
    learnEmulatorDefaults(plan, QStringLiteral("dosbox"));
    const ImportVerification verification =
        verifyImport(plan, {QStringLiteral("dosbox"), data_.path()});
    QCOMPARE(verification.failure, QString());
    QCOMPARE(verification.differences.join(u"; "), QString());
}

// The runs come before the user chose to import: lines that would delete,
// copy, make or write files in the game's folder do nothing there.
void ImportVerifyTest::runsChangeNoFile() {
    QTemporaryDir games;
    makeFile(games.path(), QStringLiteral("keen/KEEP.TXT"), "kept");
    const ImportPlan plan =
        keenPlan(games.path(), "[autoexec]\nmount c .\nc:\ndel KEEP.TXT\necho x > MADE.TXT\n"
                               "md NEWDIR\ncopy KEEN4E.BAT COPY.BAT\nconfig -writeconf "
                               "C:\\W.CNF\nif exist KEEP.TXT del KEEP.TXT\nkeen4e\n");
    const auto before = filesUnder(games.path());
    const QStringList foldersBefore = entriesOf(games.filePath(QStringLiteral("keen")), QDir::Dirs);
    const ImportVerification verification =
        verifyImport(plan, {QStringLiteral("dosbox"), data_.path()});
    QCOMPARE(verification.failure, QString());
    QCOMPARE(filesUnder(games.path()), before);
    QCOMPARE(entriesOf(games.filePath(QStringLiteral("keen")), QDir::Dirs), foldersBefore);
}

void ImportVerifyTest::cancelledRunsGiveNoVerdict() {
    QTemporaryDir games;
    const ImportPlan plan = keenPlan(games.path(), "[autoexec]\nmount c .\nc:\nkeen4e\n");
    const ImportVerification verification =
        verifyImport(plan, {QStringLiteral("dosbox"), data_.path()}, [] { return true; });
    QVERIFY(!verification.verified());
    QCOMPARE(verification.failure, QStringLiteral("cancelled"));
    QVERIFY(verification.differences.isEmpty());
}

void ImportVerifyTest::plainFoldersAreNotRun() {
    QTemporaryDir games;
    makeFile(games.path(), QStringLiteral("keen/KEEN4E.EXE"));
    const QList<ImportPlan> plans =
        planImport(games.filePath(QStringLiteral("keen")), games.path());
    QCOMPARE(plans.size(), 1);
    QVERIFY(plans[0].problem.isEmpty());
    QVERIFY(!needsVerification(plans[0]));
}

QTEST_GUILESS_MAIN(ImportVerifyTest)
#include "tst_import_verify.moc"
