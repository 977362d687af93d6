// Which texts the name dialog takes as a new project's name.

#include "dialogs/name_rules.h"

#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

class NameRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
};

void NameRulesTest::refusal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain name") << u"demo"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("inner blanks") << u"my game"_s << false;
    QTest::newRow("39 characters") << QString(39, u'n') << false;
    QTest::newRow("40 characters") << QString(40, u'n') << true;
    QTest::newRow("backslash") << u"a\\b"_s << true;
    QTest::newRow("slash") << u"a/b"_s << true;
    QTest::newRow("colon") << u"c:"_s << true;
    QTest::newRow("closing bracket") << u"x]"_s << true;
    QTest::newRow("leading blank") << u" x"_s << true;
    QTest::newRow("trailing blank") << u"x "_s << true;
}

void NameRulesTest::refusal() {
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QCOMPARE(!nameDialogRefusal(text).isEmpty(), refused);
}

QTEST_MAIN(NameRulesTest)
#include "tst_name_rules.moc"
