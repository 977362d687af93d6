// What the project list shows of the list model: the entries whose names
// contain the filter text, letter case ignored as file names compare, in the
// stored order or sorted by name, matched in steps from the event loop; the
// model itself stays as the list file holds it.

#include "session/project_list_filter.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

namespace {

QStringList shownNames(const ProjectListFilter& filter) {
    QStringList names;
    for (int row = 0; row < filter.rowCount(); ++row)
        names << filter.index(row).data().toString();
    return names;
}

QList<int> sourceRows(const ProjectListFilter& filter) {
    QList<int> rows;
    for (int row = 0; row < filter.rowCount(); ++row)
        rows << filter.sourceRow(row);
    return rows;
}

// The model rows a filter text shows of a list text.
QList<int> rowsFound(const QByteArray& listText, const QString& text) {
    ProjectListModel model;
    model.setListText(listText);
    ProjectListFilter filter(&model);
    filter.setFilterText(text);
    filter.finishFiltering();
    return sourceRows(filter);
}

// Entries in UTF-8, as the list file of this system holds names.
constexpr char listBytes[] = "default\r\n"
                             "Commander Keen\r\n"
                             "KEEN 4\r\n"
                             "\xc3\x89"
                             "clair\r\n" // Éclair
                             "\xc3\xa9"
                             "CLAIR 2\r\n" // éCLAIR 2
                             "Stra\xc3\x9f"
                             "e\r\n"      // Straße
                             "ke\0en\r\n" // shown as "ke"
                             "Doom\r\n";
const QByteArray listText(listBytes, sizeof listBytes - 1);

} // namespace

class TestProjectListFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheEntriesThatContainTheText_data();
    void showsTheEntriesThatContainTheText();
    void matchesAtEveryPlaceOfALine_data();
    void matchesAtEveryPlaceOfALine();
    void findsTheLastEntryWithoutALineEnd_data();
    void findsTheLastEntryWithoutALineEnd();
    void foldsLettersThatLowerCaseKeeps_data();
    void foldsLettersThatLowerCaseKeeps();
    void matchesInStepsFromTheEventLoop();
    void sortsByNameAsAViewOnly();
    void followsANewListAtOnce();
};

void TestProjectListFilter::showsTheEntriesThatContainTheText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");

    QTest::newRow("empty shows all") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("letter case ignored") << u"keen"_s << QList<int>{1, 2};
    QTest::newRow("upper-case text") << u"DOO"_s << QList<int>{7};
    QTest::newRow("inside a name") << u"der k"_s << QList<int>{1};
    QTest::newRow("non-ASCII letter in both cases") << u"\u00e9cl"_s << QList<int>{3, 4};
    QTest::newRow("upper-case non-ASCII text") << u"\u00c9CLAIR"_s << QList<int>{3, 4};
    QTest::newRow("ASCII text in a non-ASCII name") << u"clair 2"_s << QList<int>{4};
    QTest::newRow("Kelvin sign folds to k") << u"\u212Aeen"_s << QList<int>{1, 2};
    QTest::newRow("nothing after a NUL byte") << u"ke"_s << QList<int>{1, 2, 6};
    QTest::newRow("no match") << u"quake"_s << QList<int>{};
    QTest::newRow("longer than every name") << u"Commander Keen 2"_s << QList<int>{};
}

void TestProjectListFilter::showsTheEntriesThatContainTheText() {
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);

    ProjectListModel model;
    model.setListText(listText);
    ProjectListFilter filter(&model);
    filter.setFilterText(text);
    filter.finishFiltering();
    QCOMPARE(sourceRows(filter), rows);
    for (int row = 0; row < filter.rowCount(); ++row)
        QCOMPARE(filter.rowOf(rows[row]), row);
    QCOMPARE(QByteArray(model.listText().data(), model.listText().size()), listText);
}

void TestProjectListFilter::matchesAtEveryPlaceOfALine_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("lower case") << u"keen"_s;
    QTest::newRow("upper case") << u"KEEN"_s;
    QTest::newRow("starting with a digit") << u"1k"_s;
    QTest::newRow("one letter") << u"K"_s;
}

// The text, a line end, a NUL byte and a byte outside ASCII at every place
// of lines longer than the bytes the scan passes at once, under all three
// line ends. What is shown is what Qt's own comparison of the names finds.
void TestProjectListFilter::matchesAtEveryPlaceOfALine() {
    QFETCH(QString, text);
    QByteArrayList lines;
    for (int offset = 0; offset < 20; ++offset) {
        const QByteArray pad(offset, 'x');
        lines << pad + "KeEn" + pad << pad + "Ke"
              << "en" + pad << pad + "kEe" + pad << pad + QByteArray("\0keen", 5)
              << pad + "\xc3\xa9" + "keen" << pad + "1KEEN" << pad + "1"
              << "keen" + pad + "\xc3\xa9";
    }
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    QByteArray bytes;
    QList<int> expected;
    for (int row = 0; row < lines.size(); ++row) {
        bytes += lines[row] + lineEnds[row % 3];
        const qsizetype nul = lines[row].indexOf('\0');
        const QByteArray shown = nul < 0 ? lines[row] : lines[row].first(nul);
        if (QString::fromUtf8(shown).contains(text, Qt::CaseInsensitive))
            expected << row;
    }
    ProjectListModel model;
    model.setListText(bytes);
    QCOMPARE(model.rowCount(), lines.size());
    ProjectListFilter filter(&model);
    filter.setFilterText(text);
    filter.finishFiltering();
    QCOMPARE(sourceRows(filter), expected);
}

void TestProjectListFilter::findsTheLastEntryWithoutALineEnd_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    // A list written by hand often lacks the final line end; the text then
    // ends at the list's last byte.
    QTest::newRow("text at the end") << QByteArray("default\r\nDoom") << u"oom"_s << QList<int>{1};
    QTest::newRow("one letter, upper case") << QByteArray("a\r\nb") << u"B"_s << QList<int>{1};
    QTest::newRow("the whole entry")
        << QByteArray("Doom II\r\nDoom") << u"doom"_s << QList<int>{0, 1};
    QTest::newRow("non-ASCII entry") << QByteArray("default\n\xc3\x89"
                                                   "clair")
                                     << u"clair"_s << QList<int>{1};
    QTest::newRow("the only entry") << QByteArray("Keen") << u"keen"_s << QList<int>{0};
    QTest::newRow("one byte short") << QByteArray("default\r\nDoo") << u"doom"_s << QList<int>{};
}

void TestProjectListFilter::findsTheLastEntryWithoutALineEnd() {
    QFETCH(QByteArray, list);
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    QCOMPARE(rowsFound(list, text), rows);
}

void TestProjectListFilter::foldsLettersThatLowerCaseKeeps_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");
    // The long s is lower case already, and folds to "s"; the Kelvin sign
    // and the ohm sign fold to the letters they look like.
    const QByteArray list("Space Quest\r\n"
                          "Maniac Man\xc5\xbfion\r\n" // long s
                          "\xe2\x84\xaa"
                          "een\r\n" // Kelvin sign
                          "Commander Keen\r\n"
                          "\xe2\x84\xa6mega\r\n" // ohm sign
                          "Stra\xc3\x9f"
                          "e\r\n");
    QTest::newRow("long s in the text, ASCII entry") << list << u"\u017Fpace"_s << QList<int>{0};
    QTest::newRow("long s in the text, both") << list << u"\u017F"_s << QList<int>{0, 1, 5};
    QTest::newRow("long s in an entry") << list << u"MANSION"_s << QList<int>{1};
    QTest::newRow("Kelvin sign in an entry") << list << u"keen"_s << QList<int>{2, 3};
    QTest::newRow("Kelvin sign in the text") << list << u"\u212AEEN"_s << QList<int>{2, 3};
    QTest::newRow("ohm sign in the text") << list << u"\u2126MEGA"_s << QList<int>{4};
    QTest::newRow("omega in the text, ohm sign in an entry")
        << list << u"\u03C9"_s << QList<int>{4};
}

void TestProjectListFilter::foldsLettersThatLowerCaseKeeps() {
    QFETCH(QByteArray, list);
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    QCOMPARE(rowsFound(list, text), rows);
}

// The rows shown change once, after the last step; until then the old rows
// stay, so a click meanwhile reaches the entry it was on.
void TestProjectListFilter::matchesInStepsFromTheEventLoop() {
    ProjectListModel model;
    QByteArrayList entries;
    for (int row = 0; row < 3 * ProjectListFilter::rowsPerStep; ++row)
        entries << (row % 1000 == 7 ? "Game " : "other ") + QByteArray::number(row);
    model.setEntries(entries);
    ProjectListFilter filter(&model);
    QSignalSpy replaced(&filter, &ProjectListFilter::rowsReplaced);

    filter.setFilterText(u"GAME"_s);
    QVERIFY(filter.isFiltering());
    QCOMPARE(filter.rowCount(), entries.size());
    QTRY_VERIFY(!filter.isFiltering());
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(filter.rowCount(), 25);
    QCOMPARE(filter.sourceRow(0), 7);
    QCOMPARE(filter.sourceRow(24), 24007);
    QCOMPARE(filter.index(24).data().toString(), u"Game 24007"_s);
    QCOMPARE(filter.index(24).data(Qt::ToolTipRole).toString(), u"Game 24007"_s);
    QCOMPARE(filter.rowOf(8), -1);

    filter.setFilterText(QString());
    QTRY_VERIFY(!filter.isFiltering());
    QCOMPARE(filter.rowCount(), entries.size());
    QCOMPARE(filter.rowOf(24007), 24007);
}

void TestProjectListFilter::sortsByNameAsAViewOnly() {
    ProjectListModel model;
    model.setListText("zeta\r\nAlpha\r\n\xc3\xa9"
                      "clair\r\nbeta\r\nalpha\r\n");
    ProjectListFilter filter(&model);
    filter.setSortedByName(true);
    QCOMPARE(shownNames(filter),
             (QStringList{u"Alpha"_s, u"alpha"_s, u"beta"_s, u"zeta"_s, u"\u00e9clair"_s}));
    QCOMPARE(filter.rowOf(4), 1);
    filter.setFilterText(u"A"_s);
    filter.finishFiltering();
    QCOMPARE(shownNames(filter),
             (QStringList{u"Alpha"_s, u"alpha"_s, u"beta"_s, u"zeta"_s, u"\u00e9clair"_s}));
    filter.setFilterText(u"ET"_s);
    filter.finishFiltering();
    QCOMPARE(shownNames(filter), (QStringList{u"beta"_s, u"zeta"_s}));
    QCOMPARE(model.entries(), (QByteArrayList{"zeta", "Alpha",
                                              "\xc3\xa9"
                                              "clair",
                                              "beta", "alpha"}));
    filter.setSortedByName(false);
    QCOMPARE(shownNames(filter), (QStringList{u"zeta"_s, u"beta"_s}));
}

// A Save or Delete replaces the list: the filter shows the new list's
// matches before anything asks for a row.
void TestProjectListFilter::followsANewListAtOnce() {
    ProjectListModel model;
    model.setListText("keen\r\ndoom\r\n");
    ProjectListFilter filter(&model);
    filter.setFilterText(u"o"_s);
    filter.finishFiltering();
    QCOMPARE(sourceRows(filter), (QList<int>{1}));
    model.setListText("doom\r\nkeen\r\nquake\r\nwolf\r\n");
    QVERIFY(!filter.isFiltering());
    QCOMPARE(sourceRows(filter), (QList<int>{0, 3}));
}

QTEST_GUILESS_MAIN(TestProjectListFilter)
#include "tst_project_list_filter.moc"
