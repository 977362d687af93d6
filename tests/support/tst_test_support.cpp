// The shared fixtures: what they change while they live and what they leave
// behind.

#include "support/data_folder.h"
#include "support/headless_environment.h"

#include <QTest>

using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// Checks two fixtures that change the process and have to undo it: HeadlessEnvironment with its
// environment variables and DataFolder with the working directory. Each test notes the state
// before, opens a block in which the fixture lives, checks it there, and checks after the closing
// brace that the old state is back. The names listed here drive both the preparation and the final
// checks of the environment test, which runs once for each row of its data function.
const char* const headlessVariables[] = {"HOME", "XDG_CACHE_HOME", "SDL_VIDEODRIVER",
                                         "SDL_AUDIODRIVER"};

} // namespace

class TestTestSupport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headlessEnvironmentRestoresEachVariable_data();
    void headlessEnvironmentRestoresEachVariable();
    void dataFolderIsTheWorkingDirectoryWhileItLives();
};

void TestTestSupport::headlessEnvironmentRestoresEachVariable_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unset") << false << QByteArray();
    QTest::newRow("set and empty") << true << QByteArray("");
    QTest::newRow("set") << true << QByteArray("before");
}

void TestTestSupport::headlessEnvironmentRestoresEachVariable() {
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QList<std::pair<const char*, QByteArray>> outside; // the test run's own values
    for (const char* name : headlessVariables) {
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing; the last loop relies on that to put each back.
        outside.append({name, qgetenv(name)});
        set ? qputenv(name, value) : qunsetenv(name);
    }
    {
        const HeadlessEnvironment headless(u"/home/test"_s);
        QCOMPARE(qgetenv("HOME"), QByteArray("/home/test"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
        QCOMPARE(qgetenv("SDL_VIDEODRIVER"), QByteArray("dummy"));
        QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("dummy"));
    }
    for (const char* name : headlessVariables) {
        // A null QByteArray compares equal to an empty one, so the value alone could not tell
        // "unset" from "set and empty".
        QVERIFY2(qEnvironmentVariableIsSet(name) == set, name);
        QCOMPARE(qgetenv(name), value);
    }
    for (const auto& [name, before] : outside)
        before.isNull() ? qunsetenv(name) : qputenv(name, before);
}

void TestTestSupport::dataFolderIsTheWorkingDirectoryWhileItLives() {
    const QString before = QDir::currentPath();
    QString inside;
    {
        const DataFolder data;
        inside = data.path();
        QCOMPARE(QDir::currentPath(), inside);
        data.write(u"config/Demo.ini"_s, "[cpu]\r\n");
        // Written as config/Demo.ini and read in another case: the lookup ignores case, while
        // snapshot() reports the name as written.
        QCOMPARE(data.read(u"CONFIG/demo.INI"_s), QByteArray("[cpu]\r\n"));
        QVERIFY(!data.exists(u"config/other.ini"_s));
        QCOMPARE(data.snapshot(), (QMap<QString, QByteArray>{{u"config/Demo.ini"_s, "[cpu]\r\n"}}));
    }
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(!QFileInfo::exists(inside));
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_test_support.moc"
