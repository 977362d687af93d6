// The import preview and `kelvarin --import` are two front ends of one
// import: on the same sources, each into a data folder of its own, they
// make the same projects, byte for byte (the data folder's own path aside),
// with the configuration files verified by the real DOSBox in both.

#include "dialogs/import_preview.h"
#include "import_fixtures.h"
#include "support/headless_environment.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// The files of the data folder that hold projects, its own path written as
// "<data>"; the session records (which hold times) and locks left out.
QMap<QString, QByteArray> projectsIn(const QString& data) {
    QMap<QString, QByteArray> files;
    const QByteArray own = QFile::encodeName(QDir(data).canonicalPath());
    for (const auto& [name, bytes] : filesUnder(data).asKeyValueRange()) {
        if (name.startsWith(u"sessions/"_s) || name.endsWith(u".lock"_s))
            continue;
        files.insert(name, QByteArray(bytes).replace(own, "<data>"));
    }
    return files;
}

// Imports `sources` through the preview of a session on `data`: every row
// planned (and the configuration files verified), then Import.
bool importThroughThePreview(const QString& data, const QStringList& sources, int rows) {
    ProjectSession session;
    session.startUp(data);
    ImportPreview preview(session);
    preview.show();
    preview.preview(sources);
    auto* table =
        preview.findChild<QTableWidget*>(QLatin1String(ImportPreview::ObjectNames::table));
    auto* importButton =
        preview.findChild<QPushButton*>(QLatin1String(ImportPreview::ObjectNames::importButton));
    const auto verifying = [table] {
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem* item = table->item(row, ImportPreview::Verified);
            if (item && item->text() == u"waiting"_s)
                return true;
        }
        return false;
    };
    if (!QTest::qWaitFor(
            [&] { return table->rowCount() == rows && importButton->isEnabled() && !verifying(); },
            60000))
        return false;
    importButton->click();
    auto* report =
        preview.findChild<QPlainTextEdit*>(QLatin1String(ImportPreview::ObjectNames::report));
    return QTest::qWaitFor([report] { return report->isVisible(); }, 60000);
}

int importOnTheCommandLine(const QString& data, const QStringList& sources, const QString& home) {
    QProcess process;
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(KELVARIN_PROGRAM),
                  QStringList{u"--data-dir"_s, data, u"--import"_s} + sources);
    if (!process.waitForFinished(120000))
        process.kill();
    process.waitForFinished();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestImportFrontEndsAgree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameSourcesMakeTheSameProjects_data();
    void sameSourcesMakeTheSameProjects();
};

void TestImportFrontEndsAgree::sameSourcesMakeTheSameProjects_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rows");
    QTest::newRow("folder of games with a setup program") << u"folders"_s << 2;
    QTest::newRow("configuration file, verified") << u"conf"_s << 1;
    QTest::newRow("archive, unpacked into each data folder") << u"archive"_s << 1;
}

void TestImportFrontEndsAgree::sameSourcesMakeTheSameProjects() {
    QFETCH(QString, kind);
    QFETCH(int, rows);
    if (kind == u"conf"_s && QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
        QSKIP("DOSBox 0.74-3 is not installed");
    QTemporaryDir temp;
    const HeadlessEnvironment environment(temp.path());
    QStringList sources;
    if (kind == u"folders"_s) {
        makeFile(temp.path(), u"games/Alpha/ALPHA.EXE"_s);
        makeFile(temp.path(), u"games/Beta/BETA.EXE"_s);
        makeFile(temp.path(), u"games/Beta/SETUP.EXE"_s);
        sources << temp.filePath(u"games"_s);
    } else if (kind == u"conf"_s) {
        makeFile(temp.path(), u"Quest/QUEST.BAT"_s, "@echo off\r\n");
        makeFile(temp.path(), u"Quest/dosbox.conf"_s,
                 "[cpu]\ncycles=12000\n[sblaster]\nirq=5\n[autoexec]\nmount c .\nc:\nquest\n");
        sources << temp.filePath(u"Quest/dosbox.conf"_s);
    } else {
        writeZip(temp.filePath(u"quest.zip"_s), {fileMember("QUEST/QUEST.EXE", "MZ quest")});
        sources << temp.filePath(u"quest.zip"_s);
    }
    const QString viaPreview = temp.filePath(u"preview"_s);
    const QString viaCommandLine = temp.filePath(u"command-line"_s);
    QVERIFY(QDir().mkpath(viaPreview) && QDir().mkpath(viaCommandLine));

    QVERIFY(importThroughThePreview(viaPreview, sources, rows));
    QCOMPARE(importOnTheCommandLine(viaCommandLine, sources, temp.path()), 0);

    const QMap<QString, QByteArray> made = projectsIn(viaPreview);
    QVERIFY(made.value(u"projekt.dat"_s).count("\r\n") >= rows);
    QCOMPARE(projectsIn(viaCommandLine), made);
}

QTEST_MAIN(TestImportFrontEndsAgree)
#include "tst_import_front_ends_agree.moc"
