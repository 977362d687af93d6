// How text splits into lines: at CR LF, a lone CR and a lone LF, wherever the
// line end stands, in short lines and long ones, and however the kinds of
// line ends mix.

#include "store/line_scanner.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kelvarin;

namespace {

// Each line as its content and its line end.
QByteArrayList linesOf(QByteArrayView text) {
    QByteArrayList lines;
    LineScanner scanner(text);
    for (LineSpan line; scanner.next(line);) {
        lines << text.sliced(line.begin, line.contentEnd - line.begin).toByteArray()
              << text.sliced(line.contentEnd, line.end - line.contentEnd).toByteArray();
    }
    return lines;
}

// The same, one byte at a time.
QByteArrayList linesByteByByte(QByteArrayView text) {
    QByteArrayList lines;
    QByteArray content;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') {
            content += text[at];
            continue;
        }
        const bool crLf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        lines << content << (crLf ? QByteArray("\r\n") : QByteArray(1, text[at]));
        content.clear();
        at += crLf ? 1 : 0;
    }
    if (!content.isEmpty())
        lines << content << QByteArray();
    return lines;
}

} // namespace

class TestLineScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitsAtEachKindOfLineEnd_data();
    void splitsAtEachKindOfLineEnd();
    void splitsLikeAByteByByteReading();
};

void TestLineScanner::splitsAtEachKindOfLineEnd_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("empty") << QByteArray() << QByteArrayList();
    QTest::newRow("no line end") << QByteArray("abc") << QByteArrayList{"abc", ""};
    QTest::newRow("empty lines") << QByteArray("\r\n\n\r")
                                 << QByteArrayList{"", "\r\n", "", "\n", "", "\r"};
    QTest::newRow("LF CR is two line ends")
        << QByteArray("a\n\rb") << QByteArrayList{"a", "\n", "", "\r", "b", ""};
    QTest::newRow("CR at the very end") << QByteArray("a\r") << QByteArrayList{"a", "\r"};
    // Lines whose ends stand at the edges of the blocks a short line is
    // tested in, and beyond them.
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        for (const int length : {1, 15, 16, 17, 31, 32, 63, 64, 65, 200, 5000}) {
            const QByteArray line(length, 'a');
            QTest::addRow("%s after %d bytes", lineEnd.toPercentEncoding().constData(), length)
                << line + lineEnd + "bb" + lineEnd + line
                << QByteArrayList{line, lineEnd, "bb", lineEnd, line, ""};
        }
    }
    // Long lines of one kind of line end, then a short line of the other.
    QTest::newRow("long LF lines, then a lone CR")
        << QByteArray(100, 'x') + "\n" + QByteArray(100, 'y') + "\nz\r" + QByteArray(70, 'w')
        << QByteArrayList{QByteArray(100, 'x'), "\n", QByteArray(100, 'y'), "\n", "z", "\r",
                          QByteArray(70, 'w'),  ""};
    QTest::newRow("CR LF split over a block edge")
        << QByteArray(15, 'a') + "\r\n" + QByteArray(30, 'b') + "\r\n"
        << QByteArrayList{QByteArray(15, 'a'), "\r\n", QByteArray(30, 'b'), "\r\n"};
}

void TestLineScanner::splitsAtEachKindOfLineEnd() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);

    QCOMPARE(linesOf(text), lines);
}

// Random texts of few distinct bytes, so that line ends of every kind stand
// at every distance from each other.
void TestLineScanner::splitsLikeAByteByByteReading() {
    QRandomGenerator random(7);
    const char bytes[] = {'\r', '\n', 'a', '\0', '\xff'};
    for (int round = 0; round < 2000; ++round) {
        QByteArray text(random.bounded(300), Qt::Uninitialized);
        const int lineEndOdds = 2 + random.bounded(120); // one byte in this many on average
        for (char& byte : text) {
            byte = random.bounded(lineEndOdds) == 0 ? bytes[random.bounded(2)]
                                                    : bytes[2 + random.bounded(3)];
        }
        QCOMPARE(linesOf(text), linesByteByByte(text));
    }
}

QTEST_GUILESS_MAIN(TestLineScanner)
#include "tst_line_scanner.moc"
