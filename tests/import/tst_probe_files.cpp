// Probe files, each with one way of writing a header, a line end or an
// [autoexec] section, given to the real DOSBox 0.74-3: the window's value,
// the check's verdicts, the editor's lines and an import's file agree with
// what DOSBox reports (`config -get`) and runs (the lines that append to a
// file of a mounted folder).

#include "autoexec/section_file.h"
#include "emulator/project_check.h"
#include "emulator/project_config.h"
#include "import/import_planner.h"
#include "store/project_store.h"
#include "support/file_bytes.h"
#include "support/headless_environment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// What DOSBox made of a file.
struct Applied {
    QByteArray irq;     // config -get sblaster irq
    QByteArrayList ran; // the numbers of the "echo N" lines that ran, in order
};

// A line of the file's [autoexec] that leaves its number behind when it runs.
QByteArray echo(int number) {
    return "echo " + QByteArray::number(number) + ">>M:\\RAN.TXT";
}

// The numbers of the "echo N" lines among `lines`, as they would leave them.
QByteArrayList echoedNumbers(const QByteArrayList& lines) {
    QByteArrayList numbers;
    for (const QByteArray& line : lines)
        if (const QByteArray text = line.trimmed(); text.startsWith("echo "))
            numbers << text.sliced(5, text.indexOf('>') - 5);
    return numbers;
}

} // namespace

class TestProbeFiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch_;
    QString dosbox_;

    QString path(const QString& relative) const { return QDir(scratch_.path()).filePath(relative); }

    // DOSBox run on `file` after a file that mounts M:, before one that
    // asks for the answer and ends it.
    Applied runDosbox(const QByteArray& file) const {
        QTemporaryDir run(path(QStringLiteral("run-XXXXXX")));
        const QDir folder(run.path());
        folder.mkdir(QStringLiteral("m"));
        folder.mkdir(QStringLiteral("home"));
        const QByteArray m = QFile::encodeName(folder.filePath(QStringLiteral("m")));
        writeBytes(folder.filePath(QStringLiteral("1.conf")),
                   "[autoexec]\nmount m \"" + m + "\"\n");
        writeBytes(folder.filePath(QStringLiteral("2.conf")), file);
        writeBytes(folder.filePath(QStringLiteral("3.conf")),
                   "[autoexec]\nconfig -get sblaster irq > M:\\IRQ.TXT\nexit\n");
        HeadlessEnvironment environment(folder.filePath(QStringLiteral("home")));
        QProcess process;
        process.setWorkingDirectory(run.path());
        process.start(dosbox_,
                      {QStringLiteral("-conf"), folder.filePath(QStringLiteral("1.conf")),
                       QStringLiteral("-conf"), folder.filePath(QStringLiteral("2.conf")),
                       QStringLiteral("-conf"), folder.filePath(QStringLiteral("3.conf"))});
        if (!process.waitForFinished(30000))
            process.kill();
        const QString ran = folder.filePath(QStringLiteral("m/RAN.TXT"));
        QByteArrayList numbers;
        if (QFileInfo::exists(ran))
            for (const QByteArray& line : readBytes(ran).split('\n'))
                if (!line.trimmed().isEmpty())
                    numbers << line.trimmed();
        return {readBytes(folder.filePath(QStringLiteral("m/IRQ.TXT"))).trimmed(), numbers};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        dosbox_ = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
        if (dosbox_.isEmpty())
            QSKIP("DOSBox is not installed");
    }

    void agreeWithDosbox_data() {
        QTest::addColumn<QByteArray>("file");
        // What DOSBox 0.74-3 reported and ran when this table was written;
        // the test asks it again.
        QTest::addColumn<QByteArray>("irq");
        QTest::addColumn<QByteArrayList>("ran");
        const QByteArrayList none;
        QTest::newRow("unknown section: its keys under the one before")
            << QByteArray("[sblaster]\nirq=5\n[foo]\nirq=7\n") << QByteArray("7") << none;
        QTest::newRow("lone CR: no line end")
            << QByteArray("[sblaster]\rirq=5\r\n") << QByteArray("7") << none;
        QTest::newRow("lone CR after the header line")
            << QByteArray("[sblaster]\nirq=3\n[sblaster]\rirq=5\r\n") << QByteArray("3") << none;
        QTest::newRow("CR LF") << QByteArray("[sblaster]\r\nirq=5\r\n") << QByteArray("5") << none;
        QTest::newRow("a comment naming [autoexec]")
            << "[sblaster]\n# paths in the config file (except [autoexec] section).\nirq=5\n"
               "[autoexec]\n" +
                   echo(1) + "\n"
            << QByteArray("5") << QByteArrayList{"1"};
        QTest::newRow("two [autoexec] sections")
            << "[autoexec]\r\n" + echo(1) + "\r\n[sblaster]\r\nirq=5\r\n[autoexec]\r\n" + echo(2) +
                   "\r\n"
            << QByteArray("5") << QByteArrayList{"1", "2"};
        QTest::newRow("a line of only Ctrl-Z in [autoexec]")
            << "[autoexec]\n" + echo(1) + "\n\x1a\n" + echo(2) + "\n"
            << QByteArray("7") << QByteArrayList{"1", "2"};
        QTest::newRow("Ctrl-Z on a line before a header")
            << QByteArray("[cpu]\n\x1a\n[sblaster]\nirq=5\n") << QByteArray("5") << none;
        QTest::newRow("Ctrl-Z inside a header") << QByteArray("[sblaster]\nirq=3\n[sbl\x1a"
                                                              "aster]\n[cpu]\nirq=5\n")
                                                << QByteArray("3") << none;
        QTest::newRow("Ctrl-Z at the start of a header")
            << QByteArray("[cpu]\n\x1a[sblaster]\nirq=5\n") << QByteArray("7") << none;
        QTest::newRow("Ctrl-Z at the start of the [autoexec] header")
            << "[sblaster]\nirq=5\n\x1a[autoexec]\n" + echo(1) + "\n"
            << QByteArray("5") << none;
        QTest::newRow("[ sblaster ] with blanks: no header")
            << QByteArray("[cpu]\n[ sblaster ]\nirq=5\n") << QByteArray("7") << none;
        QTest::newRow("[ autoexec ] with blanks: no header")
            << "[sblaster]\nirq=5\n[ autoexec ]\n" + echo(1) + "\n"
            << QByteArray("5") << none;
        QTest::newRow("capitals, blanks before, text after")
            << "[cpu]\n \t[SBLASTER] sound\nirq=5\n  [AutoExec] lines\n" + echo(1) + "\n"
            << QByteArray("5") << QByteArrayList{"1"};
        QTest::newRow("no closing bracket: no header")
            << QByteArray("[sblaster]\nirq=3\n[cpu\nirq=5\n") << QByteArray("5") << none;
        // A long comment, so that the import takes the control byte for text.
        const QByteArray comment = "# " + QByteArray(200, '-') + "\n";
        QTest::newRow("form feed before the header") << comment + "[cpu]\n\f[sblaster]\nirq=5\n"
                                                     << QByteArray("5") << none;
        QTest::newRow("vertical tab before the header: no header")
            << comment + "[cpu]\n\v[sblaster]\nirq=5\n"
            << QByteArray("7") << none;
    }

    void agreeWithDosbox() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, irq);
        QFETCH(QByteArrayList, ran);
        const Applied dosbox = runDosbox(file);
        QCOMPARE(dosbox.irq, irq);
        QCOMPARE(dosbox.ran, ran);

        QTemporaryDir data(path(QStringLiteral("data-XXXXXX")));
        QDir(data.path()).mkdir(QStringLiteral("config"));
        const QString config = QDir(data.path()).filePath(QStringLiteral("config/demo.ini"));
        writeBytes(config, file);
        const ProjectStore store(StorePaths::fromStartDir(data.path()));
        QCOMPARE(loadConfig(store, QStringLiteral("demo")).settings.sbIrq.toLatin1(), dosbox.irq);

        QCOMPARE(echoedNumbers(autoexec::readSectionFile(config).value()), dosbox.ran);

        // A verdict may say how the file writes a key, never that DOSBox
        // uses another value than it does.
        {
            HeadlessEnvironment environment(path(QStringLiteral("home")));
            const ProjectCheck check = checkProject(dosbox_, file);
            QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
            for (const CheckRow& row : check.rows)
                if (row.setting == QLatin1String("irq") &&
                    (row.verdict == Verdict::Applied || row.verdict == Verdict::WrittenTwice))
                    QCOMPARE(row.window.toLatin1(), dosbox.irq);
        }

        QTemporaryDir game(path(QStringLiteral("game-XXXXXX")));
        const QString source = QDir(game.path()).filePath(QStringLiteral("dosbox.conf"));
        writeBytes(source, file);
        const QList<ImportPlan> plans = planImport(source, path(QStringLiteral("games")));
        QCOMPARE(plans.size(), 1);
        QVERIFY2(plans.front().problem.isEmpty(), qPrintable(plans.front().problem));
        QCOMPARE(plans.front().reading.settings.sbIrq.toLatin1(), dosbox.irq);
        const Applied imported = runDosbox(projectConfig(plans.front()));
        QCOMPARE(imported.irq, dosbox.irq);
        QCOMPARE(imported.ran, dosbox.ran);
    }
};

QTEST_GUILESS_MAIN(TestProbeFiles)
#include "tst_probe_files.moc"
