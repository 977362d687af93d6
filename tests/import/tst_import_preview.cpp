// The import preview, offscreen: a folder of games shown as one table with
// free names and targets before anything is written, then Import creating
// the ticked rows as new projects and reporting what was skipped.

#include "dialogs/import_preview.h"
#include "import_fixtures.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

class TestImportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void folderOfGamesPreviewedThenImported() {
        QTemporaryDir temp;
        const QString data = temp.filePath(QStringLiteral("data"));
        // The project list already holds "Alpha", so the folder games/Alpha cannot keep its own
        // name and must be offered as "Alpha (2)".
        makeFile(data, QStringLiteral("projekt.dat"), "Alpha\r\n");
        makeFile(temp.path(), QStringLiteral("games/Alpha/ALPHA.EXE"));
        // Beta holds two programs, so its row has a real choice of target. The test expects
        // BETA.EXE, named like its folder, to be chosen at first.
        makeFile(temp.path(), QStringLiteral("games/Beta/SETUP.EXE"));
        makeFile(temp.path(), QStringLiteral("games/Beta/BETA.EXE"));
        // A folder with no program still gets a row, but an unticked one, so the import must leave
        // it out.
        makeFile(temp.path(), QStringLiteral("games/Empty/README.TXT"), "text");
        ProjectSession session;
        session.startUp(data);
        // Taken after startUp(), so that files the session may write on starting are not counted
        // against the preview.
        const auto before = filesUnder(data);

        ImportPreview preview(session);
        preview.show();
        preview.preview({temp.filePath(QStringLiteral("games"))});
        auto* table = preview.findChild<QTableWidget*>(
            QString::fromLatin1(ImportPreview::ObjectNames::table));
        // QTRY_COMPARE runs the event loop while it waits, so the rows may arrive after preview()
        // has returned.
        QTRY_COMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, ImportPreview::Name)->text(), QStringLiteral("Alpha (2)"));
        QCOMPARE(table->item(1, ImportPreview::Name)->text(), QStringLiteral("Beta"));
        auto* betaTarget = qobject_cast<QComboBox*>(table->cellWidget(1, ImportPreview::Target));
        QCOMPARE(betaTarget->currentText(), temp.filePath(QStringLiteral("games/Beta/BETA.EXE")));
        QCOMPARE(table->item(2, ImportPreview::Tick)->checkState(), Qt::Unchecked);
        QCOMPARE(filesUnder(data), before); // the preview wrote nothing

        // SETUP.EXE differs from the target chosen at first, so the filedir check at the end can
        // tell the user's choice from the default.
        betaTarget->setCurrentIndex(
            betaTarget->findText(temp.filePath(QStringLiteral("games/Beta/SETUP.EXE"))));
        preview
            .findChild<QPushButton*>(QString::fromLatin1(ImportPreview::ObjectNames::importButton))
            ->click();
        auto* report = preview.findChild<QPlainTextEdit*>(
            QString::fromLatin1(ImportPreview::ObjectNames::report));
        QTRY_VERIFY(report->isVisible());
        QCOMPARE(report->toPlainText(),
                 QStringLiteral("Created \"Alpha (2)\" from %1\nCreated \"Beta\" from %2")
                     .arg(temp.filePath(QStringLiteral("games/Alpha")),
                          temp.filePath(QStringLiteral("games/Beta"))));
        // The old entry stays first and the new names follow in row order, each ended by CR LF:
        // one line before, three after.
        QCOMPARE(readBytes(data + QStringLiteral("/projekt.dat")),
                 QByteArray("Alpha\r\nAlpha (2)\r\nBeta\r\n"));
        QCOMPARE(session.projectList()->rowCount(), 3);
        QVERIFY(readBytes(data + QStringLiteral("/projekt.INI"))
                    .contains("filedir=" + QFile::encodeName(temp.filePath(
                                               QStringLiteral("games/Beta/SETUP.EXE")))));
    }
};

QTEST_MAIN(TestImportPreview)
#include "tst_import_preview.moc"
