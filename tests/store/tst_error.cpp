// The messages of failed writes: the cause named when the file system
// refuses a path for its length, a very long path cut in its middle, every
// other message as it always was.

#include "store/error.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

namespace {

const QString tooLong = u": the file name is too long for the file system"_s;

} // namespace

class TestError : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

private Q_SLOTS:
    void messages_data() {
        QTest::addColumn<QString>("relative"); // below a temporary folder
        QTest::addColumn<bool>("created");     // cannotCreateMessage, else cannotWriteMessage
        QTest::addColumn<QString>("start");    // the message's start, after the folder's path
        QTest::addColumn<QString>("end");
        QTest::newRow("short path") << u"config/a.ini"_s << false << u"/config/a.ini"_s << u""_s;
        QTest::newRow("short path, create") << u"a.desktop"_s << true << u"/a.desktop"_s << u""_s;
        // 255 bytes are the most a name can have on Linux file systems.
        QTest::newRow("name of 255 bytes")
            << QString(251, u'n') + u".ini"_s << false << u"/nnnn"_s << u"nnnnnn.ini"_s;
        QTest::newRow("name of 256 bytes")
            << QString(252, u'n') + u".ini"_s << false << u"/nnnn"_s << u"nnn.ini"_s + tooLong;
        QTest::newRow("name of 256 bytes in UTF-8")
            << QString(126, u'\u00e4') + u".ini"_s << false << u"/\u00e4\u00e4"_s
            << u"\u00e4\u00e4.ini"_s + tooLong;
        QTest::newRow("name of 100,000 characters, create")
            << QString(100000, u'L') + u".desktop"_s << true << u"/LLLL"_s
            << u"LLL.desktop"_s + tooLong;
        QTest::newRow("a folder below a name too long")
            << QString(300, u'd') + u"/a.ini"_s << false << u"/dddd"_s << u"ddd/a.ini"_s + tooLong;
        QTest::newRow("long path of short names")
            << (QString(50, u'x') + u'/').repeated(20) + u"end.ini"_s << false << u"/xxxx"_s
            << u"xxx/end.ini"_s;
    }

    void messages() {
        QFETCH(QString, relative);
        QFETCH(bool, created);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString path = folder_.filePath(relative);
        const QString message = created ? cannotCreateMessage(path) : cannotWriteMessage(path);
        const QString verb = created ? u"Cannot create the file "_s : u"Cannot write to "_s;
        const QString withCause = message.sliced(verb.size());
        const QString shown = end.endsWith(tooLong) ? withCause.chopped(tooLong.size()) : withCause;
        QVERIFY2(message.startsWith(verb + folder_.path() + start), qPrintable(message));
        QVERIFY2(message.endsWith(end), qPrintable(message));
        if (path.size() <= 100) {
            QCOMPARE(shown, path);
        } else {
            // The start of the path and its end, 100 characters with the "…".
            QCOMPARE(shown.size(), 100);
            QCOMPARE(shown.count(u'\u2026'), 1);
            const qsizetype cut = shown.indexOf(u'\u2026');
            QVERIFY(path.startsWith(shown.first(cut)));
            QVERIFY(path.endsWith(shown.sliced(cut + 1)));
        }
    }
};

QTEST_GUILESS_MAIN(TestError)
#include "tst_error.moc"
