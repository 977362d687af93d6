// The properties the fuzz targets explore, held by ctest: every file of the
// seed corpora, every input a fuzzer once failed on (regressions/), and inputs
// generated from a fixed seed out of the bytes that matter to the readers.
// And the judge of INI writes itself, on changes it must let pass or refuse.

#include "fuzz/fuzz_checks.h"
#include "fuzz/import_fuzz_checks.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace kelvarin;

namespace {

using Check = std::function<QString(QByteArrayView)>;

// Pairs a check with a generator for the bytes that come before the random body;
// propertiesHold_data joins the two parts, while propertiesHold uses only the check.
struct Target {
    Check check;
    // The leading length bytes of the target's input layout, drawn so that
    // the pieces they cut are of telling sizes.
    std::function<QByteArray(QRandomGenerator&)> lengths;
};

// Keeps the low eight bits and always gives exactly one byte, so 0 becomes a real NUL byte rather
// than an empty array.
QByteArray byteOf(quint32 value) {
    return QByteArray(1, static_cast<char>(value));
}

// Strings together whole tokens and single raw bytes, so that structure arises by chance: "[",
// "cpu" and "]" drawn in a row make a section header.
QByteArray randomBody(QRandomGenerator& random) {
    // The NUL token needs its explicit length, since a plain "\0" literal would make an empty
    // array.
    static const QByteArrayList tokens = {
        "[",          "]",          "=",        "\r",          "\n",   "\r\n",
        "[autoexec]", "[AUTOEXEC]", "\x1a",     {"\0", 1},     ";",    "\"",
        "'",          " ",          "\t",       "cpu",         "CPU",  "k",
        "K",          "x",          "\xc3\xa4", "\xc3\x84",    "\xff", "mount c /tmp",
        "[sdl]",      "[Dos]",      "\f",       "\xef\xbb\xbf"};
    QByteArray body;
    // One body in four may have up to 599 pieces, the rest at most 39. A count of 0 is possible
    // and gives an empty body.
    const quint32 count = random.bounded(4) == 0 ? random.bounded(600u) : random.bounded(40u);
    for (quint32 i = 0; i < count; ++i)
        body += random.bounded(8) == 0 ? byteOf(random.bounded(256u))
                                       : tokens.at(random.bounded(tokens.size()));
    return body;
}

QByteArray noLengths(QRandomGenerator&) {
    return {};
}

const QMap<QString, Target>& targets() {
    // Declared before the map so that it is destroyed after it. Being static, it can be used in
    // the list_file lambda without a capture.
    static QTemporaryDir listFolder;
    // The keys double as folder names under corpus/ and regressions/. bounded() excludes its upper
    // end, so bounded(3u) draws 0, 1 or 2, one for each launcher of the bundle order.
    static const QMap<QString, Target> all = {
        {QStringLiteral("ini"),
         {fuzz::checkIniWrite,
          [](QRandomGenerator& r) {
              return byteOf(r.bounded(12u)) + byteOf(r.bounded(12u)) + byteOf(r.bounded(40u)) +
                     byteOf(0);
          }}},
        {QStringLiteral("list_file"),
         {[](QByteArrayView input) { return fuzz::checkListFile(input, listFolder.path()); },
          [](QRandomGenerator&) { return QByteArray(); }}},
        {QStringLiteral("autoexec"),
         {fuzz::checkAutoexecRewrite,
          [](QRandomGenerator& r) { return byteOf(r.bounded(256u)) + byteOf(0); }}},
        {QStringLiteral("conf_reading"), {fuzz::checkConfReading, noLengths}},
        {QStringLiteral("bundle_order"),
         {fuzz::checkBundleOrder, [](QRandomGenerator& r) { return byteOf(r.bounded(3u)); }}},
        {QStringLiteral("learned_keys"), {fuzz::checkLearnedKeys, noLengths}},
        {QStringLiteral("version_text"), {fuzz::checkVersionText, noLengths}},
        {QStringLiteral("archive_unpack"), {fuzz::checkArchiveUnpack, noLengths}},
    };
    return all;
}

// Sorted by name, so that an input's number in a failure message can be traced back to its file. A
// folder that does not exist gives an empty list, and a file that cannot be opened is passed over.
QByteArrayList filesIn(const QString& folder) {
    QByteArrayList contents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            contents.append(file.readAll());
    }
    return contents;
}

} // namespace

class TestFuzzChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void propertiesHold_data();
    void propertiesHold();
    void iniChangesAreJudged_data();
    void iniChangesAreJudged();
};

void TestFuzzChecks::propertiesHold_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArrayList>("inputs");

    const QString root = QStringLiteral(KELVARIN_FUZZ_DIR);
    for (const QString& target : targets().keys()) {
        const QByteArrayList corpus = filesIn(root + QStringLiteral("/corpus/") + target);
        // Without this, an empty or misplaced corpus would pass unnoticed. The regressions folder
        // may be missing. A failure returns here, so the targets after this one get no rows.
        QVERIFY2(!corpus.isEmpty(), qPrintable(target));
        QTest::addRow("%s: seed corpus and earlier findings", qPrintable(target))
            << target << corpus + filesIn(root + QStringLiteral("/regressions/") + target);

        // Seeded anew for each target, so adding or removing one leaves the inputs of the others
        // as they were.
        QRandomGenerator random(20261215);
        QByteArrayList generated;
        for (int i = 0; i < 3000; ++i)
            generated.append(targets()[target].lengths(random) + randomBody(random));
        QTest::addRow("%s: seeded inputs", qPrintable(target)) << target << generated;
    }
}

void TestFuzzChecks::propertiesHold() {
    QFETCH(QString, target);
    QFETCH(QByteArrayList, inputs);
    // Indexing a const QMap returns a copy; binding a reference to its member keeps that whole
    // copy alive until the function ends. An unknown key would give an empty function, which
    // throws when called.
    const Check& check = targets()[target].check;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // The first failing input ends the row. Only its first 200 bytes are shown, at most 600
        // characters once encoded.
        const QString problem = check(inputs[i]);
        // One pass over the pattern: the percent-encoded input holds "%" too.
        const QString shown = QString::fromLatin1(inputs[i].left(200).toPercentEncoding());
        QVERIFY2(problem.isEmpty(),
                 qPrintable(
                     QStringLiteral("input %1 (%2): %3").arg(QString::number(i), shown, problem)));
    }
}

void TestFuzzChecks::iniChangesAreJudged_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("accepted");

    // The texts arrive as C strings and end at their first NUL, so a row with a NUL byte inside
    // cannot be written through this helper.
    const auto row = [](const char* name, const char* before, const char* after,
                        const char* section, bool accepted) {
        QTest::newRow(name) << QByteArray(before) << QByteArray(after) << QByteArray(section)
                            << accepted;
    };
    // The key is "k" and its new value "v" throughout.
    row("value replaced", "[s]\r\nk=1\r\n", "[s]\r\nk=v\r\n", "s", true);
    row("key line added", "[s]\r\na=1\r\n", "[s]\r\na=1\r\nk=v\r\n", "s", true);
    // The line end added to "a=1" is accepted although that line is not the key's: without it the
    // new key would run on as "a=1k=v".
    row("last line gains its line end", "[s]\r\na=1", "[s]\r\na=1\r\nk=v\r\n", "s", true);
    row("new section at the end", "[t]\r\n", "[t]\r\n[s]\r\nk=v\r\n", "s", true);
    row("new section after a last line without line end", "[t]", "[t]\r\n[s]\r\nk=v\r\n", "s",
        true);
    // The key already holds "v", so leaving the file untouched is a correct write.
    row("nothing changed", "[s]\r\nk=v\r\n", "[s]\r\nk=v\r\n", "s", true);
    row("second header of an existing section", "[s]\r\na=1\r\n", "[s]\r\na=1\r\n[s]\r\nk=v\r\n",
        "s", false);
    // Blanks inside the brackets and letter case do not make another section: "[ S ]" is already
    // "s".
    row("second header of a section spelt otherwise", "[ S ]\r\n", "[ S ]\r\n[s]\r\nk=v\r\n", "s",
        false);
    // The bytes are UTF-8 for a capital and a small a-umlaut, so case must be ignored beyond ASCII
    // too.
    row("second header of a non-ASCII section", "[SPIEL \xc3\x84]\r\n",
        "[SPIEL \xc3\x84]\r\n[spiel \xc3\xa4]\r\nk=v\r\n", "spiel \xc3\xa4", false);
    // "[s" counts as a header of "s" even without its closing bracket, which makes the appended
    // one a second.
    row("second header after a header cut short at the end", "[s", "[s\r\n[s]\r\nk=v\r\n", "s",
        false);
    // The same two lines are accepted after "[t]"; only their place at the top is refused.
    row("new section before the others", "[t]\r\nb=2\r\n", "[s]\r\nk=v\r\n[t]\r\nb=2\r\n", "s",
        false);
    row("header of another section", "[t]\r\n", "[t]\r\n[u]\r\nk=v\r\n", "s", false);
    row("header alone", "[t]\r\n", "[t]\r\n[s]\r\n", "s", false);
    // The key's own change from 1 to "v" is right; "a" going from 1 to 2 is what must be refused.
    row("another line changed", "[s]\r\na=1\r\nk=1\r\n", "[s]\r\na=2\r\nk=v\r\n", "s", false);
    row("key line with another value", "[s]\r\n", "[s]\r\nk=w\r\n", "s", false);
    // The written line must end in CR LF even in a file whose own lines end in LF alone.
    row("key line without CR LF", "[s]\n", "[s]\nk=v\n", "s", false);
}

void TestFuzzChecks::iniChangesAreJudged() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, section);
    QFETCH(bool, accepted);
    const QString problem = fuzz::changesBeyondTheKey(before, after, section, "v");
    // An empty text means the change was accepted. When a change is wrongly let through, the
    // message is therefore empty and only the row's name tells which one it was.
    QVERIFY2(problem.isEmpty() == accepted, qPrintable(problem));
}

// Runs without a GUI application, so no display is needed. The .moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFuzzChecks)
#include "tst_fuzz_checks.moc"
