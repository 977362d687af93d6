// `kelvarin --emulators`: the default emulator and those added to the data
// folder, each with what it is, printed without a window; the data folder
// stays as it was.

#include "launcher/stand_in_emulator.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin::test;
using namespace Qt::StringLiterals;

// Runs the built program as a child process on a throwaway data folder and compares its exit code
// and output with the expected text. Both tests go through runKelvarin, which hands back the
// finished process's results as a Run. One checks a full listing, the other that combined options
// are refused.
class TestEmulatorsOption : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsEachEmulatorWithWhatItIs();
    void isGivenAlone();
};

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// searchPath replaces the whole PATH, so the child looks up programs by name only there.
Run runKelvarin(const QStringList& arguments, const QString& searchPath) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, searchPath);
    // Without DISPLAY the child is given no X display, so a listing that needed one would fail
    // even on a desktop.
    environment.remove(u"DISPLAY"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELVARIN_PROGRAM), arguments);
    // After 60 seconds this only warns, and the results are read as they stand.
    if (!process.waitForFinished(60000))
        qWarning("kelvarin did not end");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

void TestEmulatorsOption::listsEachEmulatorWithWhatItIs() {
    const QTemporaryDir bin;
    const StandIn chosen = writeStandIn(bin.path(), u"my dosbox"_s);
    const StandIn x =
        writeStandIn(bin.path(), u"dosbox-x"_s, {0, {}, 0, u"DOSBox-X version 2026.08.02"_s});
    // "%%%" holds no version, so this entry must come out as unknown, while "DOSBox-X version
    // 2026.08.02" above shortens to "DOSBox-X 2026.08.02".
    const StandIn junk = writeStandIn(bin.path(), u"junk"_s, {0, {}, 0, u"%%%"_s});
    const QTemporaryDir data;
    const QByteArray index =
        "[default]\r\nfile=1\r\n[global]\r\nfilename=" + QFile::encodeName(chosen.program) +
        "\r\nemulator1=" + QFile::encodeName(x.program) +
        "\r\nemulator2=" + QFile::encodeName(junk.program) + "\r\nemulator3=/nowhere/dosbox\r\n";
    writeBytes(data.filePath(u"projekt.INI"_s), index);

    const Run run = runKelvarin({u"--data-dir"_s, data.path(), u"--emulators"_s}, bin.path());
    // Compared first, so that a failing run shows its error text.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "default: " + QFile::encodeName(chosen.program) + " (DOSBox 0.74-3)\n" +
                          QFile::encodeName(x.program) + " (DOSBox-X 2026.08.02)\n" +
                          QFile::encodeName(junk.program) +
                          " (unknown, treated as DOSBox 0.74)\n"
                          "/nowhere/dosbox (missing)\n");
    // Comparing the whole map catches a rewritten index as well as an added file.
    QCOMPARE(filesUnder(data.path()), (QMap<QString, QByteArray>{{u"projekt.INI"_s, index}}));
}

void TestEmulatorsOption::isGivenAlone() {
    const QTemporaryDir data;
    const Run run = runKelvarin({u"--data-dir"_s, data.path(), u"--emulators"_s, u"--list"_s},
                                qEnvironmentVariable("PATH"));
    QCOMPARE(run.exitCode, 2);
    // Two of the three options are enough for the refusal.
    QVERIFY2(run.err.contains("--list, --emulators and --start cannot be given together"),
             run.err.constData());
}

QTEST_GUILESS_MAIN(TestEmulatorsOption)
#include "tst_emulators_option.moc"
