// What the command line prints of stored bytes: control characters escaped
// byte by byte, every letter of UTF-8 or of an 8-bit code page unchanged.

#include "store/byte_text.h"
#include "support/file_bytes.h"

#include <QTest>

using namespace kelvarin;

using namespace kelvarin::test;

// Both functions are tested from tables of input and expected output. In the expected text a
// doubled backslash stands for one printed backslash, so "\\x1b" is four visible characters.
class TestByteText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printableBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("printed");
        QTest::newRow("plain text")
            << QByteArray("Day of the Tentacle") << QByteArray("Day of the Tentacle");
        // Backslashes are printed as they are, not doubled, so a DOS path stays readable.
        QTest::newRow("backslashes and quotes")
            << QByteArray("C:\\GAMES\\\"x\"") << QByteArray("C:\\GAMES\\\"x\"");
        // The continuation bytes 82, 9f and 8e lie in the C1 range 80 to 9f, yet stay because they
        // belong to valid letters.
        QTest::newRow("UTF-8 letters")
            << QByteArray("\xc3\x9c\x62\x65r \xe2\x82\xac \xf0\x9f\x8e\xae")
            << QByteArray("\xc3\x9c\x62\x65r \xe2\x82\xac \xf0\x9f\x8e\xae");
        QTest::newRow("Latin-1 letters")
            << QByteArray("K\xf6nig \xa0\xff") << QByteArray("K\xf6nig \xa0\xff");
        QTest::newRow("an escape sequence")
            << QByteArray("a\x1b[2J\x1b]0;t\x07z") << QByteArray("a\\x1b[2J\\x1b]0;t\\x07z");
        // rawBytes keeps the leading NUL, at which a QByteArray made from the plain literal would
        // end.
        QTest::newRow("NUL, tab, CR, LF, DEL")
            << rawBytes("\0\t\r\n\x7f") << QByteArray("\\x00\\x09\\x0d\\x0a\\x7f");
        // The literal is split because a hex escape takes every hex digit that follows: "\x9b31m"
        // would read as one oversized escape.
        QTest::newRow("C1 as raw bytes") << QByteArray("\x9b"
                                                       "31m\x80\x9f")
                                         << QByteArray("\\x9b31m\\x80\\x9f");
        // c2 9b and c2 85 encode U+009B and U+0085, so both bytes are escaped. c2 a0 is U+00A0,
        // just past the C1 range, and stays.
        QTest::newRow("C1 in UTF-8") << QByteArray("\xc2\x9b"
                                                   "31m\xc2\x85\xc2\xa0")
                                     << QByteArray("\\xc2\\x9b31m\\xc2\\x85\xc2\xa0");
        // Bytes that only look like UTF-8 leave their C1 bytes escaped.
        QTest::newRow("overlong and cut sequences")
            << QByteArray("\xe0\x9b\xbf|\xc2|\xe2\x82|\xc0\x9b")
            << QByteArray("\xe0\\x9b\xbf|\xc2|\xe2\\x82|\xc0\\x9b");
        // Neither sequence is valid UTF-8, so bytes are judged singly: a0 is above 9f and stays,
        // while 80 and 90 are escaped.
        QTest::newRow("surrogate and beyond U+10FFFF")
            << QByteArray("\xed\xa0\x80|\xf4\x90\x80\x80")
            << QByteArray("\xed\xa0\\x80|\xf4\\x90\\x80\\x80");
    }

    void printableBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, printed);
        // The namespace is needed: this slot has the same name and would hide the function.
        QCOMPARE(kelvarin::printableBytes(bytes), printed);
    }

    // Text read from a file: invalid UTF-8 has become U+FFFD, which stays.
    void printableText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("letters") << QStringLiteral(u"Über König \u20ac")
                                 << QStringLiteral(u"Über König \u20ac");
        // U+009B is escaped as its two UTF-8 bytes, giving \xc2\x9b and not \x9b.
        QTest::newRow("controls") << QStringLiteral(u"a\u001b[1mb\u0009c\u009bd")
                                  << QStringLiteral(u"a\\x1b[1mb\\x09c\\xc2\\x9bd");
        QTest::newRow("replacement character") << QString::fromUtf8("x\xff\xfe"
                                                                    "y")
                                               << QStringLiteral(u"x\ufffd\ufffdy");
    }

    void printableText() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(kelvarin::printableText(text), printed);
    }
};

QTEST_APPLESS_MAIN(TestByteText)
#include "tst_byte_text.moc"
