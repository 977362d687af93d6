// Every writer of a project's configuration file, given the same file and
// the same change, writes the same bytes where their policies agree: the
// Save, the settings view's key changes, the import of the file, and the
// autoexec editor's OK on the lines it shows.

#include "autoexec/section_file.h"
#include "emulator/project_config.h"
#include "import/import_planner.h"
#include "store/project_store.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// A file that holds every stored key, with CR LF line ends and an ended last line.
const QByteArray everyKey = "[sdl]\r\nfullscreen=false\r\nautolock=true\r\nsensitivity=100\r\n"
                            "[dosbox]\r\nlanguage=\r\nmachine=svga_s3\r\n"
                            "[cpu]\r\ncycles=3000\r\n"
                            "[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\nenabled=true\r\n"
                            "adlib=true\r\ncms=false\r\n"
                            "[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
                            "[dos]\r\nemssize=4\r\nxmssize=8\r\n";

} // namespace

class TestWritersAgree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameChangeSameBytes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("irq"); // the IRQ a change sets; empty: no change
        // Whether the import's policy agrees for this file: it moves [autoexec]
        // to the end, ends the last line and gives each line CR LF.
        QTest::addColumn<bool>("importAgrees");
        for (const QByteArray& irq : {QByteArray(), QByteArray("5")}) {
            const QByteArray tag = irq.isEmpty() ? " unchanged" : " irq changed";
            QTest::newRow("every stored key" + tag) << everyKey << irq << true;
            QTest::newRow("emulator keys and blanks around the values" + tag)
                << QByteArray(everyKey)
                       .replace("irq=7", "irq = 7 ")
                       .replace("[sblaster]\r\n", "[sblaster]\r\nsbtype=sb16\r\noplmode=auto\r\n")
                << irq << true;
            QTest::newRow("IRQ written twice" + tag) << everyKey + "[sblaster]\r\nirq=7\r\n"
                                                     << irq << true;
            QTest::newRow("IRQ under a section DOSBox does not know" + tag)
                << QByteArray(everyKey).replace("[speaker]", "[foo]\r\nirq=7\r\n[speaker]") << irq
                << true;
            QTest::newRow("a comment naming [autoexec] before the section" + tag)
                << "# keys of the file (except [autoexec] section).\r\n" + everyKey +
                       "[autoexec]\r\necho ready\r\n"
                << irq << true;
            QTest::newRow("LF line ends, [autoexec] before the keys" + tag)
                << QByteArray("[autoexec]\r\necho ready\r\n" + everyKey).replace("\r\n", "\n")
                << irq << false;
        }
    }

    void sameChangeSameBytes() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, irq);
        QFETCH(bool, importAgrees);
        const auto writtenBy = [&](const std::function<void(const ProjectStore&)>& write) {
            QTemporaryDir data;
            QDir(data.path()).mkdir(QStringLiteral("config"));
            const QString config = QDir(data.path()).filePath(QStringLiteral("config/demo.ini"));
            writeBytes(config, file);
            write(ProjectStore(StorePaths::fromStartDir(data.path())));
            return readBytes(config);
        };
        const QString demo = QStringLiteral("demo");

        const QByteArray saved = writtenBy([&](const ProjectStore& store) {
            ProjectSave snapshot;
            snapshot.settings = loadConfig(store, demo).settings;
            if (!irq.isEmpty())
                snapshot.settings.sbIrq = QString::fromLatin1(irq);
            saveProject(store, demo, snapshot);
        });
        const QByteArray viewed = writtenBy([&](const ProjectStore& store) {
            QList<KeyChange> changes;
            if (!irq.isEmpty())
                changes << KeyChange{"sblaster", "irq", irq};
            changeKeys(store, demo, changes);
        });
        QCOMPARE(viewed, saved);
        if (irq.isEmpty())
            QCOMPARE(saved, file);
        if (irq.isEmpty() && file.contains("echo ready")) {
            const QByteArray edited = writtenBy([&](const ProjectStore& store) {
                const QString path = store.paths().configFilePath(demo);
                QCOMPARE(autoexec::writeSectionFile(path, autoexec::readSectionFile(path).value()),
                         autoexec::WriteBack::Written);
            });
            QCOMPARE(edited, file);
        }
        if (importAgrees && irq.isEmpty()) {
            QTemporaryDir game;
            const QString source = QDir(game.path()).filePath(QStringLiteral("dosbox.conf"));
            writeBytes(source, file);
            const QList<ImportPlan> plans =
                planImport(source, QDir(game.path()).filePath(QStringLiteral("games")));
            QCOMPARE(plans.size(), 1);
            QCOMPARE(projectConfig(plans.front()), saved);
        }
    }
};

QTEST_GUILESS_MAIN(TestWritersAgree)
#include "tst_writers_agree.moc"
