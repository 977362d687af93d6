// The verification of an import by the real DOSBox 0.74-3: originals made
// by the test, planned as an import plans them, and each run twice
// headless (the original as its launcher runs it, the project as Start
// would); what differs is named.

#include "import/import_verify.h"
#include "import_fixtures.h"
#include "support/headless_environment.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace kelvarin;
using namespace kelvarin::test;

class ImportVerifyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void probe();

private:
    QTemporaryDir home_;
    std::optional<HeadlessEnvironment> environment_;
};

void ImportVerifyTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
        QSKIP("no dosbox on the search path");
    environment_.emplace(home_.path());
}

void ImportVerifyTest::probe() {
    QTemporaryDir games;
    QTemporaryDir data;
    makeFile(games.path(), QStringLiteral("keen/KEEN4E.BAT"), "@echo off\r\n");
    makeFile(games.path(), QStringLiteral("keen/dosbox.conf"), qgetenv("CONF").replace("\\n", "\n"));
    const QList<ImportPlan> plans =
        planImport(games.filePath(QStringLiteral("keen/dosbox.conf")), games.path());
    QCOMPARE(plans.size(), 1);
    qDebug() << plans[0].target << plans[0].problem;
    const ImportVerification verification =
        verifyImport(plans[0], {QStringLiteral("dosbox"), data.path()});
    qDebug() << verification.failure;
    for (const QString& d : verification.differences)
        qDebug().noquote() << d;
}

QTEST_GUILESS_MAIN(ImportVerifyTest)
#include "tst_import_verify.moc"
