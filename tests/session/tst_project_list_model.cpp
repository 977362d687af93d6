// The project list model made from the list file's text holds the entries
// the list file holds, byte for byte, and shows each as the list shows it.

#include "session/project_list_model.h"

#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

// Feeds a ProjectListModel through its two inputs, setListText with raw list bytes and setEntries
// with ready entries, and compares what the model hands back with what went in. The two table
// tests first load a stale entry through the other input, so a setter that added to the old rows
// instead of replacing them would fail. Qt Test runs a slot ending in _data to fill the table,
// then the test of that name once per table row.
class TestProjectListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entriesOfTheListText_data();
    void entriesOfTheListText();
    void entriesSetAfterASaveComeBackAsGiven_data();
    void entriesSetAfterASaveComeBackAsGiven();
    void entryRefCountsEqualEntriesBefore();
};

void TestProjectListModel::entriesOfTheListText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("empty") << QByteArray() << QByteArrayList() << QStringList();
    QTest::newRow("CR LF") << QByteArray("default\r\ndoom\r\n") << QByteArrayList{"default", "doom"}
                           << QStringList{u"default"_s, u"doom"_s};
    QTest::newRow("lone LF and lone CR, no line end at the end")
        << QByteArray("a\nb\rc") << QByteArrayList{"a", "b", "c"}
        << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("empty lines are entries")
        << QByteArray("\r\n\r\nx\r\n") << QByteArrayList{"", "", "x"}
        << QStringList{QString(), QString(), u"x"_s};
    // Only CR followed by LF is a single line end: here the LF ends "a", the CR ends an empty
    // line, and "b" is left.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"}
                                            << QStringList{u"a"_s, QString(), u"b"_s};
    // QByteArrayLiteral takes its length from the literal, so "cd" stays in the entry; a
    // QByteArray made from the plain pointer would end at the NUL.
    QTest::newRow("NUL kept, shown cut")
        << QByteArrayLiteral("ab\0cd\r\n") << QByteArrayList{QByteArrayLiteral("ab\0cd")}
        << QStringList{u"ab"_s};
    // The byte FC is not valid UTF-8, so the row shows U+FFFD while the entry keeps the byte.
    QTest::newRow("blanks and Latin-1 kept")
        << QByteArray(" x \r\nm\xfcller\r\n") << QByteArrayList{" x ", "m\xfcller"}
        << QStringList{u" x "_s, u"m\ufffdller"_s};
}

void TestProjectListModel::entriesOfTheListText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, entries);
    QFETCH(QStringList, shown);

    ProjectListModel model;
    model.setEntries({"stale"});
    model.setListText(text);
    QCOMPARE(model.rowCount(), entries.size());
    QCOMPARE(model.entries(), entries);
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.entryBytes(row), entries[row]);
        texts << model.data(model.index(row), Qt::DisplayRole).toString();
    }
    QCOMPARE(texts, shown);
}

// After a Save or Delete the list shows the entries written, however many.
void TestProjectListModel::entriesSetAfterASaveComeBackAsGiven_data() {
    QTest::addColumn<QByteArrayList>("entries");

    QTest::newRow("none") << QByteArrayList();
    QTest::newRow("plain and empty") << QByteArrayList{"doom", "", "keen"};
    // The second entry is one NUL byte, which must not come back as an empty entry.
    QTest::newRow("NUL") << QByteArrayList{QByteArrayLiteral("x\0y"), QByteArrayLiteral("\0")};
    QByteArrayList many;
    // The values repeat after 35 rows, so rows 0, 35 and 70 all hold "0"; the rowOf check in the
    // test then passes only if the count of equal entries is used.
    for (int row = 0; row < 300; ++row)
        many << QByteArray::number(row % 7) + (row % 5 == 0 ? "" : " game");
    QTest::newRow("300 entries, many alike") << many;
}

void TestProjectListModel::entriesSetAfterASaveComeBackAsGiven() {
    QFETCH(QByteArrayList, entries);

    ProjectListModel model;
    model.setListText("stale\n");
    model.setEntries(entries);
    QCOMPARE(model.rowCount(), entries.size());
    QCOMPARE(model.entries(), entries);
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.entryBytes(row), entries[row]);
        QCOMPARE(ProjectListModel::rowOf(entries, model.entryRef(row)), row);
    }
}

// Equal entries are told apart by how many come before.
void TestProjectListModel::entryRefCountsEqualEntriesBefore() {
    ProjectListModel model;
    model.setListText("doom\r\nkeen\r\ndoom\r\ndoom\r\n");
    QCOMPARE(model.entryRef(0).occurrence, 0);
    QCOMPARE(model.entryRef(1).occurrence, 0);
    QCOMPARE(model.entryRef(2).occurrence, 1);
    QCOMPARE(model.entryRef(3).occurrence, 2);
    QCOMPARE(model.entryRef(3).bytes, QByteArray("doom"));
    // A row outside the list gives -1, since 0 already means the first of its kind.
    QCOMPARE(model.entryRef(-1).occurrence, -1);
}

QTEST_GUILESS_MAIN(TestProjectListModel)
#include "tst_project_list_model.moc"
