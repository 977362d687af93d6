// Two windows on one data folder, as two real processes that create and save
// projects at the same time: every project either of them saved is listed
// once, with its configuration file and its section of the index, and no
// file is torn.

#include "store/list_file.h"
#include "support/file_bytes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::filesUnder;

namespace {

constexpr int rounds = 200;
const QStringList prefixes{u"fromA"_s, u"fromB"_s};

// What a first Save of a project with the default settings writes.
const QByteArray newConfig =
    "[cpu]\r\ncycles=40000\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
    "enabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
    "[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\nfullscreen=false\r\n"
    "autolock=false\r\n[dosbox]\r\nlanguage=\r\n";

} // namespace

class TestTwoWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesOfTwoProcessesAreAllKept();
};

void TestTwoWindows::savesOfTwoProcessesAreAllKept() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"config"_s));
    std::vector<std::unique_ptr<QProcess>> savers;
    for (const QString& prefix : prefixes) {
        savers.push_back(std::make_unique<QProcess>());
        savers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        savers.back()->start(QStringLiteral(SESSION_SAVER),
                             {folder.path(), prefix, QString::number(rounds)});
    }
    for (const auto& saver : savers) {
        QVERIFY(saver->waitForFinished(240000));
        QCOMPARE(saver->exitStatus(), QProcess::NormalExit);
        QCOMPARE(saver->exitCode(), 0);
    }

    const QMap<QString, QByteArray> files = filesUnder(folder.path());
    QByteArrayList expectedEntries;
    for (const QString& prefix : prefixes) {
        for (int n = 0; n < rounds; ++n)
            expectedEntries << (prefix + QString::number(n)).toUtf8();
    }
    QByteArrayList listed = splitListText(files.value(u"projekt.dat"_s));
    QCOMPARE(files.value(u"projekt.dat"_s), joinListText(listed)); // whole lines only
    std::sort(listed.begin(), listed.end());
    std::sort(expectedEntries.begin(), expectedEntries.end());
    QCOMPARE(listed, expectedEntries);

    // Each project's section once, and nothing else.
    QStringList expectedNames{u"projekt.INI"_s, u"projekt.dat"_s};
    const QByteArray index = files.value(u"projekt.INI"_s);
    qsizetype sectionsSize = 0;
    for (const QByteArray& entry : expectedEntries) {
        const QString name = QString::fromUtf8(entry);
        expectedNames << u"config/"_s + name + u".ini"_s;
        QCOMPARE(files.value(u"config/"_s + name + u".ini"_s), newConfig);
        const QByteArray section = "[" + entry + "]\r\nfiledir=/dos/" + entry + "\r\nlang=0\r\n";
        QVERIFY2(index.count(section) == 1, entry.constData());
        sectionsSize += section.size();
    }
    QCOMPARE(index.size(), sectionsSize);
    QStringList names = files.keys();
    std::sort(expectedNames.begin(), expectedNames.end());
    QCOMPARE(names, expectedNames); // no lock, no temporary left
}

QTEST_GUILESS_MAIN(TestTwoWindows)
#include "tst_two_windows.moc"
