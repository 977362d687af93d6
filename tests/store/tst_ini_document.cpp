// The INI engine on bytes: how values are found, how writes change the text,
// and how flag numbers are read.

#include "store/ini_document.h"
#include "store/ini_file.h"
#include "support/file_bytes.h"

#include <QTest>

using namespace kelvarin;
using kelvarin::test::rawBytes;

using OptionalBytes = std::optional<QByteArray>;
// Qt Test keeps table cells as variants, so the optional types are registered as meta types before
// the first column or fetch names them. The empty optional stands for "missing", which a plain
// QByteArray could not show: a null one and an empty one compare equal.
Q_DECLARE_METATYPE(OptionalBytes)
using OptionalNumber = std::optional<qint64>;
Q_DECLARE_METATYPE(OptionalNumber)

class TestIniDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: the one ending in _data fills the table, then the slot without
    // that ending runs once per row. Renaming just one of a pair leaves the test without its rows.
    void readsValues_data();
    void readsValues();
    void sectionReadsValuesLikeTheText_data();
    void sectionReadsValuesLikeTheText();
    void findsSections_data();
    void findsSections();
    void findsHeadersAtEveryPlace_data();
    void findsHeadersAtEveryPlace();
    void writesValues_data();
    void writesValues();
    void refusesWritesThatWouldNotReadBack_data();
    void refusesWritesThatWouldNotReadBack();
    void parsesFlagNumbers_data();
    void parsesFlagNumbers();
};

void TestIniDocument::readsValues_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<OptionalBytes>("expected");

    // Cells are streamed in the order of the columns above; in another order they would land under
    // the wrong column. The text comes as a QByteArray because some rows hold NUL bytes, while the
    // names come as C strings, which end at their first NUL.
    const auto row = [](const char* name, const QByteArray& text, const char* section,
                        const char* key, OptionalBytes expected) {
        QTest::newRow(name) << text << QByteArray(section) << QByteArray(key) << expected;
    };
    const OptionalBytes missing;

    row("plain", "[cpu]\r\ncycles=3000\r\n", "cpu", "cycles", "3000");
    row("names ignore letter case", "[CPU]\r\nCycles=1\r\n", "cpu", "CYCLES", "1");
    // In UTF-8, C3 84 is the capital letter and C3 A4 the small one. Folding just the ASCII
    // letters would leave 84 and A4 apart and miss the section.
    row("non-ASCII names ignore letter case", "[SPIEL \xc3\x84]\r\na=1\r\n", "spiel \xc3\xa4", "A",
        "1");
    row("blanks inside brackets", "[ \tcpu \t]\r\na=1\r\n", "cpu", "a", "1");
    row("blanks around key and value", "[s]\r\n \t cycles \t=\t 3000 \t\r\n", "s", "cycles",
        "3000");
    row("blanks around the wanted names", "[s]\r\nk=1\r\n", " s\t", "\tk ", "1");
    row("blank inside a key", "[s]\r\nmy key=1\r\n", "s", "my key", "1");
    row("double quotes removed", "[s]\r\nv=\"a b\"\r\n", "s", "v", "a b");
    row("single quotes removed", "[s]\r\nv='x'\r\n", "s", "v", "x");
    row("quotes inside blanks removed", "[s]\r\nv= \" a \" \r\n", "s", "v", " a ");
    // One pair of quotes goes and no more: ""x"" loses its outer quotes and keeps the inner ones.
    row("only one pair of quotes", "[s]\r\nv=\"\"x\"\"\r\n", "s", "v", "\"x\"");
    row("quotes that do not match stay", "[s]\r\nv=\"x'\r\n", "s", "v", "\"x'");
    // Removing a pair takes at least two bytes. Here one quote is both the first and the last byte
    // of the value, so a test of the two ends alone would take it for a pair.
    row("lone quote stays", "[s]\r\nv=\"\r\n", "s", "v", "\"");
    row("equals sign in the value", "[s]\r\nv=b=c\r\n", "s", "v", "b=c");
    row("empty value is empty, not missing", "[s]\r\nv=\r\n", "s", "v", "");
    // EF BB BF is the UTF-8 byte-order mark. Unless it is skipped, the first line does not start
    // with a bracket and the first section is not found.
    row("byte-order mark before the first header", "\xef\xbb\xbf[default]\r\nfile=1\r\n", "default",
        "file", "1");
    row("byte-order mark before blanks and the first header", "\xef\xbb\xbf  [s]\r\nk=1\r\n", "s",
        "k", "1");
    row("semicolon comments", "[s]\r\n;v=1\r\nv=2\r\n", "s", "v", "2");
    row("indented comment", "[s]\r\n  ;v=1\r\n", "s", "v", missing);
    row("hash is no comment", "[s]\r\n#v=1\r\n", "s", "#v", "1");
    // The name runs from the opening bracket to the first closing one, or to the line end if there
    // is none, so [s]x] and [s both name s.
    row("header ends at first bracket", "[s]x]\r\nv=1\r\n", "s", "v", "1");
    row("header without closing bracket", "[s\r\nv=1\r\n", "s", "v", "1");
    row("text after the header", "[s] ; note\r\nv=1\r\n", "s", "v", "1");
    row("lines before the first header belong nowhere", "v=1\r\n[s]\r\n", "s", "v", missing);
    row("line without equals sign is no key", "[autoexec]\r\nmount c .\r\n", "autoexec",
        "mount c .", missing);
    row("key of another section", "[t]\r\nv=1\r\n[s]\r\n", "s", "v", missing);
    // The search stays in the first section of a name, with letter case ignored. So a is 1 from
    // [s], and in the next row b is missing, although the later [S] holds it.
    row("first section wins", "[s]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n", "s", "a", "1");
    row("later section of the same name is not searched", "[s]\r\na=1\r\n[S]\r\nb=3\r\n", "s", "b",
        missing);
    row("first key wins", "[s]\r\na=1\r\nA=2\r\n", "s", "a", "1");
    row("missing section", "[s]\r\na=1\r\n", "t", "a", missing);
    row("missing key", "[s]\r\na=1\r\n", "s", "b", missing);
    row("empty text", "", "s", "a", missing);
    // CR LF, LF and a lone CR each end a line, even within one text: in the mixed row a=1 ends
    // with CR, b=2 with LF and c=3 with the text itself.
    row("LF line ends", "[s]\na=1\nb=2\n", "s", "b", "2");
    row("lone CR line ends", "[s]\ra=1\rb=2\r", "s", "b", "2");
    row("mixed line ends", "[s]\r\na=1\rb=2\nc=3", "s", "c", "3");
    row("last line without line end", "[s]\r\na=1", "s", "a", "1");
    // A QByteArray made from a plain C string ends at the first NUL, so both the text and the
    // expected value go through rawBytes. The value has to come back as x, NUL and y, not as x
    // alone.
    row("NUL byte inside a value", rawBytes("[s]\r\na=x\0y\r\n"), "s", "a", rawBytes("x\0y"));
    row("junk bytes around", rawBytes("\xff\xfe\0junk\r\n[s]\r\n\x80\x81=\r\na=1\r\n"), "s", "a",
        "1");
    // These three bytes are not valid UTF-8. A value decoded and encoded again on its way out
    // would not come back the same.
    row("value with high bytes kept", "[s]\r\na=\xe4\xf6\xfc\r\n", "s", "a", "\xe4\xf6\xfc");
}

void TestIniDocument::readsValues() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(OptionalBytes, expected);
    QCOMPARE(IniDocument(text).value(section, key), expected);
}

// A section found once answers for its keys as the whole text does.
void TestIniDocument::sectionReadsValuesLikeTheText_data() {
    // With one table for both tests, a row added for the whole text is checked through a section
    // as well, so the two ways of lookup cannot drift apart unnoticed.
    readsValues_data();
}

void TestIniDocument::sectionReadsValuesLikeTheText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(OptionalBytes, expected);
    QCOMPARE(IniDocument(text).section(section).value(key), expected);
}

void TestIniDocument::findsSections_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    // The bytes from the start of the header line up to the next header line or the end of the
    // text, line ends included; the empty optional for a section that is not there.
    QTest::addColumn<OptionalBytes>("lines");

    const auto row = [](const char* name, const QByteArray& text, const char* section,
                        OptionalBytes lines) {
        QTest::newRow(name) << text << QByteArray(section) << lines;
    };
    const OptionalBytes missing;

    row("between others", "[a]\r\nx=1\r\n[s]\r\nk=v\r\n[t]\r\n", "s", "[s]\r\nk=v\r\n");
    row("last one runs to the end", "[a]\r\n[s]\r\nk=v", "s", "[s]\r\nk=v");
    row("first of two of a name", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", "s", "[S]\r\na=1\r\n");
    // The cut falls at the start of the line, not at the bracket: the two blanks before [t] are no
    // longer part of s.
    row("indented header ends the one before", "[s]\r\nk=v\r\n  [t]\r\n", "s", "[s]\r\nk=v\r\n");
    row("header at the end without line end", "[s]\r\na=1\r\n[t", "t", "[t");
    row("header at the end without line end ends the one before", "[s]\r\na=1\r\n[t", "s",
        "[s]\r\na=1\r\n");
    row("indented header at the end in capitals", "[s]\r\na=1\r\n \t[T ]", "t", " \t[T ]");
    row("long name at the end without bracket", "[s]\r\na=1\r\n[project099999", "project099999",
        "[project099999");
    row("long name at the end in brackets", "[s]\r\na=1\r\n[Project099999]", "PROJECT099999",
        "[Project099999]");
    // The text ends one byte after the wanted name here and one byte short of it in the next row.
    // A match has to check what follows the name and must not read past the end of the text.
    row("longer name at the end", "[s]\r\n[project0999990", "project099999", missing);
    row("shorter name at the end", "[s]\r\n[project09999", "project099999", missing);
    row("empty name at the end", "[s]\r\na=1\r\n[", "", "[");
    row("bracket alone at the end", "[s]\r\na=1\r\n[", "s", "[s]\r\na=1\r\n");
    // From here to the name before the first bracket, each text holds the wanted bytes and none is
    // a match. The name has to fill the brackets apart from blanks, and the bracket has to be the
    // first thing on its line apart from blanks.
    row("name in a value is no header", "[a]\r\nf=/dos/project099999/x\r\n[b]\r\n", "project099999",
        missing);
    row("name after other text in the brackets", "[x project099999]\r\n", "project099999", missing);
    row("name with other text after it", "[project099999 x]\r\n", "project099999", missing);
    row("name at the end of a longer one", "[myproject099999]\r\n", "project099999", missing);
    row("bracket not at a line start", "x[project099999]\r\n", "project099999", missing);
    row("name before the first bracket", "project099999]\r\n", "project099999", missing);
    row("non-ASCII name", "[a]\r\n[SPIEL \xc3\x84]\r\nk=v\r\n", "spiel \xc3\xa4",
        "[SPIEL \xc3\x84]\r\nk=v\r\n");
    // A header's name ends at its first closing bracket, so both lines name a, and a wanted name
    // with a bracket in it can match no header.
    row("wanted name holding a bracket", "[a]b]\r\nk=v\r\n[a]b\r\n", "a]b", missing);
    row("letters match in either case", "[MY_Game1]\r\n", "my_game1", "[MY_Game1]\r\n");
    // ASCII letters differ from their other case by the bit 0x20, but so does _ (5F) from 7F, and
    // 1 (31) from 11. Ignoring that bit in every byte would take both headers for my_game1.
    row("other bytes match only themselves", "[my\x7fgame1]\r\n[my_game\x11]\r\n", "my_game1",
        missing);
    // Same length, first byte and last two bytes: only the whole name tells them apart.
    row("near miss before the name", "[Doom II v1.9]\r\nk=2\r\n[Dune II v1.9]\r\nk=1\r\n",
        "Dune II v1.9", "[Dune II v1.9]\r\nk=1\r\n");
    row("near miss alone", "[Doom II v1.9]\r\nk=2\r\n", "Dune II v1.9", missing);
    row("missing", "[a]\r\n[b]\r\n", "project099999", missing);
    row("empty text", "", "s", missing);
}

void TestIniDocument::findsSections() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(OptionalBytes, lines);

    // The document is a temporary that is gone after this statement, while the section is still
    // read below. A section that referred back to the document object would dangle here; the text
    // itself lives on in its variable.
    const IniSection section = IniDocument(text).section(name);
    QCOMPARE(section.exists(), lines.has_value());
    QCOMPARE(section.lines(), lines.value_or(QByteArray()));
}

// A header found wherever it stands in a large text, behind other headers and
// values that share bytes with its name.
void TestIniDocument::findsHeadersAtEveryPlace_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("name");

    // The ASCII names are 13, 8, 4 or 1 bytes long, so a search that handles long and short names
    // differently is tested on both kinds.
    QTest::newRow("long name") << QByteArray("[project099999]") << QByteArray("project099999");
    QTest::newRow("long name with blanks and capitals")
        << QByteArray(" [ PROJECT099999\t]") << QByteArray("project099999");
    QTest::newRow("long name without bracket")
        << QByteArray("\t[Project099999") << QByteArray("project099999");
    QTest::newRow("long name and a note")
        << QByteArray("[project099999] ; note") << QByteArray("project099999");
    QTest::newRow("name of eight bytes") << QByteArray("[Project1]") << QByteArray("project1");
    QTest::newRow("name of four bytes") << QByteArray("[DOOM]") << QByteArray("doom");
    QTest::newRow("name of letters and other bytes")
        << QByteArray("[MY_Game1]") << QByteArray("my_game1");
    QTest::newRow("short name") << QByteArray("[S]") << QByteArray("s");
    QTest::newRow("non-ASCII name")
        << QByteArray("[Spiel \xc3\x84]") << QByteArray("SPIEL \xc3\xa4");
}

void TestIniDocument::findsHeadersAtEveryPlace() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, name);

    // None of these lines is a header for a wanted name, but each comes close to one: the same
    // first and last byte, the name inside a value, a byte less or more, a longer name with the
    // same ending, or bytes that differ by 0x20 alone.
    const QByteArray others = "[pxxxxxxxxxxx9]\r\nf=/dos/project099999/A.EXE\r\n"
                              "[project09999]\r\n[project0999990]\r\n[Spiel]\r\n"
                              "[myproject099999]\r\n[xdoom]\r\n[my\x7fgame1]\r\n[my_game\x11]\r\n";
    const QByteArray lines = header + "\r\nk=v\r\n";
    // Past two steps of the widest block test, for every place in a step.
    for (qsizetype lead = 0; lead < 160; ++lead) {
        // The wanted header line starts at lead + 2 + others.size(), one byte further on each
        // turn. Over 160 turns it meets every alignment to 16, 32 or 64 bytes at least twice.
        const QByteArray text = QByteArray(lead, 'x') + "\r\n" + others + lines + "[next]\r\n";
        const IniSection section = IniDocument(text).section(name);
        QVERIFY2(section.lines() == lines, qPrintable(QStringLiteral("lead %1").arg(lead)));
        // A second copy of the section now follows [next]. The result must still be one copy,
        // neither joined with the second nor run on to the end.
        QCOMPARE(IniDocument(text + lines).section(name).lines(), lines);
        // Without its last CR LF the text ends right after [next], so the same loop also moves a
        // header that touches the end of the text through all places.
        QCOMPARE(IniDocument(text.chopped(2)).section(QByteArrayView("next")).lines(),
                 QByteArray("[next]"));
    }
}

void TestIniDocument::writesValues_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");

    const auto row = [](const char* name, const QByteArray& before, const char* section,
                        const char* key, const char* value, const QByteArray& after) {
        QTest::newRow(name) << before << QByteArray(section) << QByteArray(key) << QByteArray(value)
                            << after;
    };

    row("new text", "", "s", "k", "v", "[s]\r\nk=v\r\n");
    // The bytes from the first to the last non-blank of the value are replaced, along with the
    // blanks after it. What stands before it stays, so "  Key \t=  old  " becomes "  Key \t=
    // new".
    row("replace keeps key spelling and blanks around equals sign",
        "[S]\r\n  Key \t=  old  \r\nx=1\r\n", "s", "key", "new",
        "[S]\r\n  Key \t=  new\r\nx=1\r\n");
    row("replace keeps LF line ends", "[s]\nk=1\nj=2\n", "s", "k", "9", "[s]\nk=9\nj=2\n");
    row("replace keeps lone CR line ends", "[s]\rk=1\rj=2\r", "s", "k", "9", "[s]\rk=9\rj=2\r");
    row("replace on a last line without line end", "[s]\r\nk=1", "s", "k", "9", "[s]\r\nk=9");
    row("replace a quoted value", "[s]\r\nk=\"x\"\r\n", "s", "k", "y", "[s]\r\nk=y\r\n");
    row("replace with empty value", "[s]\r\nk = 1\r\n", "s", "k", "", "[s]\r\nk = \r\n");
    // The value is not trimmed on writing, although a read would give back just 4. Section and key
    // names are trimmed, as the row with outer blanks further down shows.
    row("value written verbatim, trailing blanks kept", "[dos]\r\nemssize=4\r\n", "dos", "emssize",
        "4   ", "[dos]\r\nemssize=4   \r\n");
    row("first key of a name replaced", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "v",
        "[s]\r\nk=v\r\nK=2\r\n");
    // A write looks where a read looks. The k=2 in the later [S] is out of reach for a read, so
    // the new key goes into the first section, where it will be found.
    row("first section of a name written", "[s]\r\na=1\r\n[S]\r\nk=2\r\n", "s", "k", "v",
        "[s]\r\na=1\r\nk=v\r\n[S]\r\nk=2\r\n");
    // The new line goes right after a=1, not to the end of the section, so the note and the blank
    // line stay next to the section that follows.
    row("missing key after the last key line", "[s]\r\na=1\r\n; note\r\n\r\n[t]\r\nb=2\r\n", "s",
        "k", "v", "[s]\r\na=1\r\nk=v\r\n; note\r\n\r\n[t]\r\nb=2\r\n");
    row("missing key in a section without keys", "[s]\r\n; note\r\n[t]\r\n", "s", "k", "v",
        "[s]\r\nk=v\r\n; note\r\n[t]\r\n");
    row("missing key on a header without line end", "[s]", "s", "k", "v", "[s]\r\nk=v\r\n");
    row("header as the last bytes", "a=1\r\n[s]", "s", "k", "v", "a=1\r\n[s]\r\nk=v\r\n");
    // The header gets the line end it lacks but no closing bracket, as [s already reads as a
    // header. Without that line end, k=v would become part of the name.
    row("header cut short at the end", "[t]\r\nb=2\r\n[s", "s", "k", "v",
        "[t]\r\nb=2\r\n[s\r\nk=v\r\n");
    row("header of only its bracket and name", "[s", "s", "k", "v", "[s\r\nk=v\r\n");
    row("header cut short after blanks", "[t]\n[ s \t", "s", "k", "v", "[t]\n[ s \t\r\nk=v\r\n");
    row("missing key on a last header without line end", "[t]\r\na=1\r\n[S ", "s", "k", "v",
        "[t]\r\na=1\r\n[S \r\nk=v\r\n");
    row("missing key on a last long header without line end", "[t]\r\na=1\r\n[project099999]",
        "Project099999", "k", "v", "[t]\r\na=1\r\n[project099999]\r\nk=v\r\n");
    row("missing key after a last line without line end", "[s]\r\na=1", "s", "k", "v",
        "[s]\r\na=1\r\nk=v\r\n");
    // New lines end with CR LF whatever the rest of the text uses, and the old line ends are left
    // alone, so the result may be mixed.
    row("missing key in an LF text gets CR LF", "[s]\na=1\n", "s", "k", "v", "[s]\na=1\nk=v\r\n");
    row("missing section appended", "[t]\r\na=1\r\n", "s", "k", "v",
        "[t]\r\na=1\r\n[s]\r\nk=v\r\n");
    row("missing section after a last line without line end", "[t]\r\na=1", "s", "k", "v",
        "[t]\r\na=1\r\n[s]\r\nk=v\r\n");
    row("no blank line added before a new section", "[t]\r\n\r\n", "s", "k", "v",
        "[t]\r\n\r\n[s]\r\nk=v\r\n");
    // A new section goes in front of [autoexec] instead of at the end of the text, so the command
    // lines stay last.
    row("missing section before the autoexec lines", "[autoexec]\r\nmount c .\r\nc:\r\n", "sdl",
        "fullscreen", "true", "[sdl]\r\nfullscreen=true\r\n[autoexec]\r\nmount c .\r\nc:\r\n");
    // The place is the start of the first autoexec header's line, ahead of its blanks. Letter case
    // and the text after the bracket do not matter, and the comment above the header stays where
    // it was.
    row("missing section before the first autoexec header",
        "[cpu]\r\na=1\r\n; start\r\n \t[AutoExec] x\r\nc:\r\n[autoexec]\r\n", "s", "k", "v",
        "[cpu]\r\na=1\r\n; start\r\n[s]\r\nk=v\r\n \t[AutoExec] x\r\nc:\r\n[autoexec]\r\n");
    row("missing section before an autoexec header in an LF text", "[cpu]\na=1\n[autoexec]\nc:\n",
        "s", "k", "v", "[cpu]\na=1\n[s]\r\nk=v\r\n[autoexec]\nc:\n");
    row("missing section before an autoexec header in a CR text", "[autoexec]\rc:\r", "s", "k", "v",
        "[s]\r\nk=v\r\n[autoexec]\rc:\r");
    row("missing section before an autoexec header without line end", "[cpu]\r\n[autoexec]", "s",
        "k", "v", "[cpu]\r\n[s]\r\nk=v\r\n[autoexec]");
    row("missing key of a section after the autoexec lines goes into it",
        "[autoexec]\r\nc:\r\n[s]\r\na=1\r\n", "s", "k", "v",
        "[autoexec]\r\nc:\r\n[s]\r\na=1\r\nk=v\r\n");
    row("byte-order mark: key of the first section replaced", "\xef\xbb\xbf[default]\r\nfile=0\r\n",
        "default", "file", "1", "\xef\xbb\xbf[default]\r\nfile=1\r\n");
    row("byte-order mark and blanks before the first header", "\xef\xbb\xbf \t[s]\r\nk=0\r\n", "s",
        "k", "1", "\xef\xbb\xbf \t[s]\r\nk=1\r\n");
    row("byte-order mark: missing key added to the first section", "\xef\xbb\xbf[s]\r\na=1\r\n",
        "s", "k", "v", "\xef\xbb\xbf[s]\r\na=1\r\nk=v\r\n");
    row("byte-order mark alone: section after it", "\xef\xbb\xbf", "s", "k", "v",
        "\xef\xbb\xbf[s]\r\nk=v\r\n");
    // The new section goes in front of the header but behind the mark, which has to remain the
    // first three bytes of the text to count as one.
    row("byte-order mark: section before an autoexec header on the first line",
        "\xef\xbb\xbf[autoexec]\r\nc:\r\n", "s", "k", "v",
        "\xef\xbb\xbf[s]\r\nk=v\r\n[autoexec]\r\nc:\r\n");
    // The mark is skipped at the start of the text and nowhere else. Here it hides the bracket, so
    // [s] is no header, its k=0 stays and a new section is appended.
    row("byte-order mark further on is no line start", "a=1\r\n\xef\xbb\xbf[s]\r\nk=0\r\n", "s",
        "k", "1", "a=1\r\n\xef\xbb\xbf[s]\r\nk=0\r\n[s]\r\nk=1\r\n");
    row("near miss before the section written",
        "[Doom II v1.9]\r\nk=2\r\n[Dune II v1.9]\r\nk=1\r\n", "Dune II v1.9", "k", "9",
        "[Doom II v1.9]\r\nk=2\r\n[Dune II v1.9]\r\nk=9\r\n");
    row("key before the first header is not the section's", "k=1\r\n", "s", "k", "v",
        "k=1\r\n[s]\r\nk=v\r\n");
    row("wanted names written without outer blanks", "", " s ", " k ", "v", "[s]\r\nk=v\r\n");
    row("other bytes untouched", rawBytes("\xff\xfe\0junk\r\n[s]\r\nk=1\r\n\x80\r"), "s", "k", "2",
        rawBytes("\xff\xfe\0junk\r\n[s]\r\nk=2\r\n\x80\r"));
}

void TestIniDocument::writesValues() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);

    IniDocument document(before);
    QVERIFY(document.setValue(section, key, value));
    QCOMPARE(document.bytes(), after);
    // The second write must find what the first one wrote. Had it gone where no read looks, the
    // key would be added again and the bytes would differ; a write that changes nothing still
    // returns true.
    QVERIFY(document.setValue(section, key, value));
    QCOMPARE(document.bytes(), after);
}

void TestIniDocument::refusesWritesThatWouldNotReadBack_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");

    // Written as it is, k=a would be one line and b another, and a read would give a alone.
    QTest::newRow("line feed in value") << QByteArray("s") << QByteArray("k") << QByteArray("a\nb");
    QTest::newRow("carriage return in value")
        << QByteArray("s") << QByteArray("k") << QByteArray("a\rb");
    QTest::newRow("line break in section")
        << QByteArray("s\r\n[t") << QByteArray("k") << QByteArray("v");
    // The header [a]b] would read back as a section named a.
    QTest::newRow("bracket in section") << QByteArray("a]b") << QByteArray("k") << QByteArray("v");
    // The line a=b=v would read back as key a with the value b=v.
    QTest::newRow("equals sign in key") << QByteArray("s") << QByteArray("a=b") << QByteArray("v");
    QTest::newRow("key that starts a header")
        << QByteArray("s") << QByteArray("[k") << QByteArray("v");
    // The key is trimmed before it is written, so the check has to look at ;k without its blank;
    // the line would otherwise be a comment.
    QTest::newRow("key that starts a comment")
        << QByteArray("s") << QByteArray(" ;k") << QByteArray("v");
}

void TestIniDocument::refusesWritesThatWouldNotReadBack() {
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);

    const QByteArray before = "[s]\r\nk=1\r\n";
    IniDocument document(before);
    // A refusal is all or nothing: the call returns false before a header or a part of the line
    // gets into the text.
    QVERIFY(!document.setValue(section, key, value));
    QCOMPARE(document.bytes(), before);
}

void TestIniDocument::parsesFlagNumbers_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<OptionalNumber>("number");

    QTest::newRow("one") << QByteArray("1") << OptionalNumber(1);
    QTest::newRow("zero") << QByteArray("0") << OptionalNumber(0);
    QTest::newRow("two") << QByteArray("2") << OptionalNumber(2);
    // Any whole number that fits is accepted, with its sign. What counts as set or clear is
    // decided by the caller, not by the parser.
    QTest::newRow("negative") << QByteArray("-1") << OptionalNumber(-1);
    QTest::newRow("hex") << QByteArray("0x10") << OptionalNumber(16);
    QTest::newRow("hex capital prefix") << QByteArray("0X1f") << OptionalNumber(31);
    QTest::newRow("hex zero") << QByteArray("0x0") << OptionalNumber(0);
    QTest::newRow("word") << QByteArray("true") << OptionalNumber();
    QTest::newRow("empty") << QByteArray("") << OptionalNumber();
    QTest::newRow("prefix alone") << QByteArray("0x") << OptionalNumber();
    // The text has to be a number to its last byte; 1a gives nothing rather than 1.
    QTest::newRow("digits then letters") << QByteArray("1a") << OptionalNumber();
    QTest::newRow("bad hex digit") << QByteArray("0xg") << OptionalNumber();
    // After one prefix is taken off, 0x1 is left. A conversion that accepts a prefix of its own
    // would turn that into 1.
    QTest::newRow("doubled prefix") << QByteArray("0x0x1") << OptionalNumber();
    // The largest qint64 is about 9.2e18, so this overflows and has to give nothing, not a wrapped
    // or capped number.
    QTest::newRow("too large") << QByteArray("99999999999999999999") << OptionalNumber();
}

void TestIniDocument::parsesFlagNumbers() {
    QFETCH(QByteArray, text);
    QFETCH(OptionalNumber, number);
    QCOMPARE(parseFlagNumber(text), number);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_ini_document.moc"
