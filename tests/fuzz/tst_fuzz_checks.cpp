// The properties the fuzz targets explore, held by ctest: every file of the
// seed corpora, every input a fuzzer once failed on (regressions/), and inputs
// generated from a fixed seed out of the bytes that matter to the readers.

#include "fuzz/fuzz_checks.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace kelvarin;

namespace {

using Check = std::function<QString(QByteArrayView)>;

struct Target {
    Check check;
    // The leading length bytes of the target's input layout, drawn so that
    // the pieces they cut are of telling sizes.
    std::function<QByteArray(QRandomGenerator&)> lengths;
};

QByteArray byteOf(quint32 value) {
    return QByteArray(1, static_cast<char>(value));
}

QByteArray randomBody(QRandomGenerator& random) {
    static const QByteArrayList tokens = {
        "[",          "]",          "=",        "\r",          "\n",   "\r\n",
        "[autoexec]", "[AUTOEXEC]", "\x1a",     {"\0", 1},     ";",    "\"",
        "'",          " ",          "\t",       "cpu",         "CPU",  "k",
        "K",          "x",          "\xc3\xa4", "\xc3\x84",    "\xff", "mount c /tmp",
        "[sdl]",      "[Dos]",      "\f",       "\xef\xbb\xbf"};
    QByteArray body;
    const quint32 count = random.bounded(4) == 0 ? random.bounded(600u) : random.bounded(40u);
    for (quint32 i = 0; i < count; ++i)
        body += random.bounded(8) == 0 ? byteOf(random.bounded(256u))
                                       : tokens.at(random.bounded(tokens.size()));
    return body;
}

const QMap<QString, Target>& targets() {
    static QTemporaryDir listFolder;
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
    };
    return all;
}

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
};

void TestFuzzChecks::propertiesHold_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArrayList>("inputs");

    const QString root = QStringLiteral(KELVARIN_FUZZ_DIR);
    for (const QString& target : targets().keys()) {
        const QByteArrayList corpus = filesIn(root + QStringLiteral("/corpus/") + target);
        QVERIFY2(!corpus.isEmpty(), qPrintable(target));
        QTest::addRow("%s: seed corpus and earlier findings", qPrintable(target))
            << target << corpus + filesIn(root + QStringLiteral("/regressions/") + target);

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
    const Check& check = targets()[target].check;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QString problem = check(inputs[i]);
        // One pass over the pattern: the percent-encoded input holds "%" too.
        const QString shown = QString::fromLatin1(inputs[i].left(200).toPercentEncoding());
        QVERIFY2(problem.isEmpty(),
                 qPrintable(
                     QStringLiteral("input %1 (%2): %3").arg(QString::number(i), shown, problem)));
    }
}

QTEST_GUILESS_MAIN(TestFuzzChecks)
#include "tst_fuzz_checks.moc"
