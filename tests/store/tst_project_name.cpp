// Which names lead to one project: a name's key, for sets of names, agrees
// with the comparison the list and the index use, letter case folded as
// Unicode folds it.

#include "store/project_name.h"

#include <QTest>

using namespace kelvarin;

// Puts pairs of names through two checks that have to agree: the direct comparison by
// namesOneProject, and equality of their projectNameKey values. Each row holds two names and the
// one answer expected from both. If the two parted, a set built on keys could hold one project
// twice or merge two.
class TestProjectName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysMatchExactlyWhenNamesNameOneProject_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("oneProject");
        QTest::newRow("same") << QStringLiteral("Doom") << QStringLiteral("Doom") << true;
        QTest::newRow("ASCII case")
            << QStringLiteral("DOOM II") << QStringLiteral("doom ii") << true;
        QTest::newRow("accented capital")
            << QStringLiteral("ÉCLAIR") << QStringLiteral("éclair") << true;
        // U+212A folds to an ordinary k, so folding the ASCII letters alone would miss this pair.
        QTest::newRow("Kelvin sign")
            << QStringLiteral("\u212Aeen") << QStringLiteral("keen") << true;
        QTest::newRow("Greek final sigma")
            << QStringLiteral("ΟΔΥΣΣΕΑΣ") << QStringLiteral("οδυσσεας") << true;
        // ß has to stay one letter: folded to ss, it would make these two names equal.
        QTest::newRow("sharp s is no double s")
            << QStringLiteral("Straße") << QStringLiteral("STRASSE") << false;
        QTest::newRow("a variant") << QStringLiteral("Doom") << QStringLiteral("Doom (2)") << false;
        QTest::newRow("a blank more")
            << QStringLiteral("Doom II") << QStringLiteral("Doom  II") << false;
    }

    void keysMatchExactlyWhenNamesNameOneProject() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, oneProject);
        QCOMPARE(namesOneProject(first, second), oneProject);
        QCOMPARE(projectNameKey(first) == projectNameKey(second), oneProject);
    }
};

QTEST_GUILESS_MAIN(TestProjectName)
#include "tst_project_name.moc"
