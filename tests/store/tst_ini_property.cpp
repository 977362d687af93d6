// Writes into generated INI texts of every kind the store may meet: line ends
// of all three kinds mixed, NUL and other junk bytes, very long lines, sections
// and keys that repeat or differ only in letter case. Each write must read back,
// leave every other line as it was, and change nothing when repeated.

#include "fuzz/fuzz_checks.h"
#include "store/file_helpers.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;

namespace {

const QList<QByteArray> sectionNames = {"cpu",           "sdl", "Demo", "my game", "spiel \xc3\xa4",
                                        "SPIEL \xc3\x84"};
const QList<QByteArray> keyNames = {"cycles", "a", "Key", "lang", "file dir"};

class IniGenerator {
public:
    explicit IniGenerator(quint32 seed)
        : random_(seed) {}

    // A text with one kind of line end throughout, or with all three mixed.
    QByteArray text() {
        static const QList<QList<QByteArray>> lineEndKinds = {
            {"\r\n"}, {"\n"}, {"\r"}, {"\r\n", "\n", "\r"}};
        const QList<QByteArray>& lineEnds = pick(lineEndKinds);
        QByteArray text;
        const int lineCount = bounded(60);
        for (int i = 0; i < lineCount; ++i) {
            const bool unended = i + 1 == lineCount && bounded(3) == 0;
            text += line() + (unended ? QByteArray() : pick(lineEnds));
        }
        return text;
    }

    QByteArray section() { return mixedCase(pick(sectionNames)); }
    QByteArray key() { return mixedCase(pick(keyNames)); }

    // A value that reads back as written: no outer blanks, no outer quotes.
    QByteArray value() {
        static const QList<QByteArray> characters = {"a", "c", "X", "Z", "0", "9",
                                                     ".", "_", "-", "/", " ", "\xc3\xa4"};
        const int length = bounded(10) == 0 ? bounded(3000) : bounded(12);
        QByteArray value;
        for (int i = 0; i < length; ++i)
            value += pick(characters);
        return value.trimmed();
    }

private:
    int bounded(int limit) { return limit > 0 ? random_.bounded(limit) : 0; }

    template <typename T> const T& pick(const QList<T>& items) {
        return items[bounded(int(items.size()))];
    }

    QByteArray mixedCase(QByteArray name) {
        for (char& c : name) {
            if (bounded(3) == 0)
                c = static_cast<char>(std::isupper(static_cast<uchar>(c)) ? std::tolower(c)
                                                                          : std::toupper(c));
        }
        return name;
    }

    QByteArray blanks() { return pick(QList<QByteArray>{"", "", " ", "\t", "  \t "}); }

    // Any bytes but line ends, NUL included.
    QByteArray junk(int length) {
        QByteArray junk;
        for (int i = 0; i < length; ++i) {
            char c = static_cast<char>(bounded(256));
            junk += c == '\r' || c == '\n' ? '\0' : c;
        }
        return junk;
    }

    QByteArray line() {
        switch (bounded(10)) {
        case 0:
        case 1:
            return blanks() + '[' + blanks() + section() + blanks() + (bounded(8) ? "]" : "") +
                   (bounded(6) ? QByteArray() : junk(bounded(10)));
        case 2:
        case 3:
        case 4:
            return blanks() + key() + blanks() + '=' + blanks() + value() + blanks();
        case 5:
            return blanks() + ';' + key() + '=' + value();
        case 6:
            return blanks();
        case 7:
            return junk(bounded(40));
        case 8:
            return bounded(4) ? QByteArray("mount c ~/dos") : junk(5000 + bounded(20000));
        default:
            return '"' + key() + "\"='" + value() + '\'';
        }
    }

    QRandomGenerator random_;
};

} // namespace

class TestIniProperty : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesReadBackAndTouchNothingElse();
    void filesOnDiskBehaveLikeTheirText();
    void sectionReadsAgreeWithTheWholeText();
};

void TestIniProperty::writesReadBackAndTouchNothingElse() {
    IniGenerator generate(20261215);
    for (int round = 0; round < 400; ++round) {
        IniDocument document(generate.text());
        for (int write = 0; write < 3; ++write) {
            const QByteArray section = generate.section();
            const QByteArray key = generate.key();
            const QByteArray value = generate.value();
            const QByteArray before = document.bytes();

            QVERIFY(document.setValue(section, key, value));
            QCOMPARE(document.value(section, key), std::optional(value));
            const QString problem = fuzz::changesBeyondTheKey(before, document.bytes(), value);
            QVERIFY2(
                problem.isEmpty(),
                qPrintable(
                    QStringLiteral("round %1, write %2: %3").arg(round).arg(write).arg(problem)));
            const QByteArray once = document.bytes();
            QVERIFY(document.setValue(section, key, value));
            QCOMPARE(document.bytes(), once);
        }
    }
}

void TestIniProperty::filesOnDiskBehaveLikeTheirText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("projekt.INI"));
    IniGenerator generate(4711);
    for (int round = 0; round < 40; ++round) {
        const QByteArray text = generate.text();
        test::writeBytes(path, text);
        const QByteArray section = generate.section();
        const QByteArray key = generate.key();
        const QByteArray value = generate.value();

        IniDocument expected(text);
        QVERIFY(expected.setValue(section, key, value));
        const IniFile file(path);
        file.writeString(QString::fromUtf8(section), QString::fromUtf8(key),
                         QString::fromUtf8(value));
        QCOMPARE(test::readBytes(path), expected.bytes());
        QCOMPARE(file.readString(QString::fromUtf8(section), QString::fromUtf8(key), {}),
                 QString::fromUtf8(value).left(maxIniValueLength));
    }
}

// A section found once, or read from a file up to its end, gives every key
// the value a read in the whole text gives. Half of the files start with
// filler nearly a read block long, so their sections cross a block's end.
void TestIniProperty::sectionReadsAgreeWithTheWholeText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("projekt.INI"));
    IniGenerator generate(977);
    QRandomGenerator random(31);
    for (int round = 0; round < 200; ++round) {
        const qsizetype filler = round % 2 ? iniReadBlockSize - random.bounded(200) : 0;
        const QByteArray text = QByteArray(filler, ';') + "\n" + generate.text();
        test::writeBytes(path, text);
        const IniDocument document(text);
        for (int read = 0; read < 5; ++read) {
            const QByteArray section = generate.section();
            const QByteArray key = generate.key();
            const std::optional<QByteArray> expected = document.value(section, key);
            QCOMPARE(document.section(section).value(key), expected);
            const QString missing = QStringLiteral("<missing>");
            const QString fromFile = IniFile(path)
                                         .readSection(QString::fromUtf8(section))
                                         .readString(QString::fromUtf8(key), missing);
            QCOMPARE(fromFile,
                     expected ? QString::fromUtf8(*expected).left(maxIniValueLength) : missing);
        }
    }
}

QTEST_GUILESS_MAIN(TestIniProperty)
#include "tst_ini_property.moc"
