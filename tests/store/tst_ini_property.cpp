// Writes into generated INI texts of every kind the store may meet: line ends
// of all three kinds mixed, NUL and other junk bytes, very long lines, sections
// and keys that repeat or differ only in letter case. Each write must give the
// bytes worked out line by line from the INI rules, in memory and on disk,
// read back, leave every other line as it was, and change nothing when
// repeated.

#include "fuzz/fuzz_checks.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "support/file_bytes.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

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

QByteArray joined(const QList<fuzz::IniLine>& lines) {
    QByteArray text;
    for (const fuzz::IniLine& line : lines)
        text += line.content + line.end;
    return text;
}

// What a write must make of `text`, worked out line by line from the rules in
// store/ini_document.h, without the engine's search: the first header of the
// section; in its lines up to the next header, comments and lines without
// "=" passed over, the first key line of the name gets the value after "="
// and its blanks, or the key goes in after the last key line (or the header);
// a missing section goes at the end. New lines end in CR LF, and so does a
// last line that gets one after it.
QByteArray expectedWrite(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                         const QByteArray& value) {
    QList<fuzz::IniLine> lines = fuzz::splitIniLines(text);
    QList<fuzz::IniLine> newLines = {
        {fuzz::withoutOuterBlanks(key).toByteArray() + '=' + value, "\r\n"}};
    const qsizetype header = std::find_if(lines.cbegin(), lines.cend(),
                                          [&](const fuzz::IniLine& line) {
                                              const std::optional<QByteArrayView> name =
                                                  fuzz::iniHeaderName(line.content);
                                              return name && fuzz::sameIniName(*name, section);
                                          }) -
                             lines.cbegin();
    qsizetype insertAt = lines.size();
    if (header == lines.size())
        newLines.prepend({'[' + fuzz::withoutOuterBlanks(section).toByteArray() + ']', "\r\n"});
    else
        insertAt = header + 1;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        QByteArray& content = lines[i].content;
        const QByteArrayView lead = fuzz::withoutOuterBlanks(content);
        if (lead.isEmpty() || lead.startsWith(';'))
            continue;
        if (lead.startsWith('['))
            break;
        const qsizetype equals = content.indexOf('=');
        if (equals < 0)
            continue;
        insertAt = i + 1;
        if (fuzz::sameIniName(content.first(equals), key)) {
            // Blanks after "=" stay, unless the value brings its own.
            qsizetype valueBegin = equals + 1;
            const bool valueHasBlanks = value.startsWith(' ') || value.startsWith('\t');
            while (!valueHasBlanks && valueBegin < content.size() &&
                   (content[valueBegin] == ' ' || content[valueBegin] == '\t'))
                ++valueBegin;
            content = content.first(valueBegin) + value;
            return joined(lines);
        }
    }
    if (insertAt > 0 && lines[insertAt - 1].end.isEmpty())
        lines[insertAt - 1].end = "\r\n";
    return joined(lines.first(insertAt) + newLines + lines.sliced(insertAt));
}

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
            QCOMPARE(document.bytes(), expectedWrite(before, section, key, value));
            QCOMPARE(document.value(section, key), std::optional(value));
            const QString problem =
                fuzz::changesBeyondTheKey(before, document.bytes(), section, value);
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

        const IniFile file(path);
        file.writeString(QString::fromUtf8(section), QString::fromUtf8(key),
                         QString::fromUtf8(value));
        QCOMPARE(test::readBytes(path), expectedWrite(text, section, key, value));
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
        const qsizetype filler = round % 2 ? iniFirstReadBlockSize - random.bounded(200) : 0;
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
