// The emulators of a data folder in the project index: the list the user
// added to, and each project's choice, beside the keys the index always had.
#include "store/emulator_list.h"

#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

const QByteArray oldIndex = "[default]\r\nfile=1\r\n[global]\r\nfilename=/usr/bin/dosbox\r\n"
                            "[Doom]\r\nfiledir=/dos/doom/DOOM.EXE\r\nlang=0\r\n";

} // namespace

class TestEmulatorList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void addsInOrderOnce();
    void readsTheListUpToAGap();
    void storesAProjectsChoiceInItsSection();
    void anUnchangedChoiceWritesNothing();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    StorePaths paths_;
};

void TestEmulatorList::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    paths_ = StorePaths::fromStartDir(dir_->path());
    writeBytes(paths_.projectIndexPath(), oldIndex);
}

void TestEmulatorList::addsInOrderOnce() {
    QCOMPARE(readEmulatorList(paths_), QStringList());
    addEmulator(paths_, u"/opt/staging/dosbox"_s);
    addEmulator(paths_, u"/opt/x/dosbox-x"_s);
    addEmulator(paths_, u"/opt/staging/dosbox"_s);
    QCOMPARE(readEmulatorList(paths_),
             (QStringList{u"/opt/staging/dosbox"_s, u"/opt/x/dosbox-x"_s}));
    QCOMPARE(
        readBytes(paths_.projectIndexPath()),
        QByteArray(oldIndex).replace("filename=/usr/bin/dosbox\r\n",
                                     "filename=/usr/bin/dosbox\r\nemulator1=/opt/staging/dosbox\r\n"
                                     "emulator2=/opt/x/dosbox-x\r\n"));
}

// A hand-edited index with emulator2 taken out ends its list at emulator1.
void TestEmulatorList::readsTheListUpToAGap() {
    writeBytes(paths_.projectIndexPath(), "[global]\nemulator1=/a\nemulator3=/c\n");
    QCOMPARE(readEmulatorList(paths_), QStringList{u"/a"_s});
}

void TestEmulatorList::storesAProjectsChoiceInItsSection() {
    IniDocument index(oldIndex);
    QCOMPARE(projectEmulatorIn(IniFileSection(index.section("Doom"))), QString());
    QVERIFY(setProjectEmulator(index, u"Doom"_s, u"/opt/x/dosbox-x"_s));
    QCOMPARE(projectEmulatorIn(IniFileSection(index.section("Doom"))), u"/opt/x/dosbox-x"_s);
    QCOMPARE(index.bytes(), oldIndex + "emulator=/opt/x/dosbox-x\r\n");
    QVERIFY(setProjectEmulator(index, u"Doom"_s, QString())); // back to the default
    QCOMPARE(projectEmulatorIn(IniFileSection(index.section("Doom"))), QString());
}

// An old index keeps its bytes when a project stays on the default; a path
// that would split its line changes nothing.
void TestEmulatorList::anUnchangedChoiceWritesNothing() {
    IniDocument index(oldIndex);
    QVERIFY(setProjectEmulator(index, u"Doom"_s, QString()));
    QVERIFY(setProjectEmulator(index, u"Unlisted"_s, QString()));
    QVERIFY(!setProjectEmulator(index, u"Doom"_s, u"/opt/dos\nbox"_s));
    QCOMPARE(index.bytes(), oldIndex);
}

QTEST_GUILESS_MAIN(TestEmulatorList)
#include "tst_emulator_list.moc"
