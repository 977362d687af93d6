// Which texts the name dialog takes as a new project's name.

#include "dialogs/name_rules.h"

#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

// Gives nameDialogRefusal() a text and the names already listed, and compares whether it refuses
// with what the row expects. No dialog is built, so the rules are tested apart from the window.
// The function returns a message, empty for a text it takes; the test asks whether there is one,
// not what it says.
class TestNameRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
};

void TestNameRules::refusal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArrayList>("listed");
    QTest::addColumn<bool>("refused");
    // With nothing listed, a refusal must come from the text itself and not from a duplicate.
    const QByteArrayList none;
    QTest::newRow("plain name") << u"demo"_s << none << false;
    QTest::newRow("empty") << QString() << none << true;
    QTest::newRow("inner blanks") << u"my game"_s << none << false;
    QTest::newRow("a full title") << u"Indiana Jones and the Fate of Atlantis (CD version)"_s
                                  << none << false;
    QTest::newRow("200 characters") << QString(200, u'n') << none << false;
    // Plain letters take one byte each, so this is 205 bytes with ".ini", well below 255: here the
    // count of characters decides.
    QTest::newRow("201 characters") << QString(201, u'n') << none << true;
    // Two bytes each in UTF-8: the file name "NAME.ini" may take 255 bytes.
    QTest::newRow("125 umlauts: 254 bytes with .ini") << QString(125, u'\u00e4') << none << false;
    QTest::newRow("126 umlauts: 256 bytes with .ini") << QString(126, u'\u00e4') << none << true;
    QTest::newRow("backslash") << u"a\\b"_s << none << true;
    QTest::newRow("slash") << u"a/b"_s << none << true;
    QTest::newRow("colon") << u"c:"_s << none << true;
    QTest::newRow("closing bracket") << u"x]"_s << none << true;
    QTest::newRow("leading blank") << u" x"_s << none << true;
    QTest::newRow("trailing blank") << u"x "_s << none << true;
    // Unicode's embedding, override and isolate controls, including U+202C and U+2069, which
    // merely end such a run.
    for (const char16_t bidi : {u'\u202a', u'\u202b', u'\u202c', u'\u202d', u'\u202e', u'\u2066',
                                u'\u2067', u'\u2068', u'\u2069'}) {
        QTest::addRow("direction control U+%04X", unsigned(bidi))
            << u"demo"_s + QChar(bidi) + u"exe.com"_s << none << true;
    }
    QTest::newRow("right-to-left letters") << u"\u05d3\u05d5\u05dd"_s << none << false;
    // Listed names are UTF-8 bytes. The literal is split after \x89 because the c of "clair" is a
    // hex digit and would be read as part of the escape.
    const QByteArrayList doom{"alpha", "Doom",
                              "\xc3\x89"
                              "clair"};
    QTest::newRow("listed, same case") << u"Doom"_s << doom << true;
    QTest::newRow("listed, capitals") << u"DOOM"_s << doom << true;
    QTest::newRow("listed, small letters") << u"doom"_s << doom << true;
    QTest::newRow("listed, accented capitals") << u"\u00c9CLAIR"_s << doom << true;
    // Full case folding turns the sharp s into "ss" and would make these two equal, so the
    // comparison must not use it.
    QTest::newRow("sharp s and SS name two files")
        << u"stra\u00dfe"_s << QByteArrayList{"STRASSE"} << false;
    QTest::newRow("not listed") << u"Doom II"_s << doom << false;
    QTest::newRow("the index's own section") << u"global"_s << none << true;
    QTest::newRow("the index's own section, capitals") << u"GLOBAL"_s << none << true;
    QTest::newRow("the index's own section, mixed case") << u"gLoBaL"_s << none << true;
    // The reserved word is refused only as the whole name.
    QTest::newRow("a name beginning so") << u"global war"_s << none << false;
}

void TestNameRules::refusal() {
    QFETCH(QString, text);
    QFETCH(QByteArrayList, listed);
    QFETCH(bool, refused);
    QCOMPARE(!nameDialogRefusal(text, listed).isEmpty(), refused);
}

QTEST_MAIN(TestNameRules)
#include "tst_name_rules.moc"
