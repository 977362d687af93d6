#include "emulator/configuration_reader.h"

#include "emulator/headless_run.h"

#include "emulator/conf_reader.h"
#include "store/line_scanner.h"

#include <QHash>

namespace kelvarin {

namespace {

constexpr QByteArrayView possibleValuesLabel = "Possible values:";

// DOSBox-X names keys with blanks ("gamelink master") and with "+"
// ("joy1deadzone0+").
bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '+' || c == ' ';
}

bool isName(QByteArrayView text) {
    if (text.isEmpty() || text.trimmed().size() != text.size())
        return false;
    for (char c : text)
        if (!isNameCharacter(c))
            return false;
    return true;
}

qsizetype indentOf(QByteArrayView text) {
    qsizetype indent = 0;
    while (indent < text.size() && isBlank(text[indent]))
        ++indent;
    return indent;
}

// Text of a configuration file has no control characters but tabs and line ends.
bool isText(QByteArrayView text) {
    for (char c : text) {
        // Where char is signed, bytes of 0x80 and above are negative and would count as control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

// "a, b, c." -> a, b, c
QByteArrayList listedWords(QByteArrayView list) {
    list = list.trimmed();
    if (list.endsWith('.'))
        list.chop(1);
    QByteArrayList words;
    for (const QByteArray& word : list.toByteArray().split(','))
        if (const QByteArray trimmed = word.trimmed(); !trimmed.isEmpty())
            words << trimmed;
    return words;
}

// The help of one section: its keys' texts and listed values, by key.
struct SectionHelp {
    struct Entry {
        QString help;
        QByteArrayList possibleValues;
    };
    QHash<QByteArray, Entry> entries; // by key in lower case
    QByteArray current;               // the key the last lines describe
    qsizetype textColumn = 0;         // where its text starts
    bool listContinues = false;

    // One comment line, without its "#". A key's text starts after "name: ";
    // lines indented as far continue it, even when they hold a colon
    // themselves ("off:   Disable ...").
    void read(QByteArrayView comment) {
        const QByteArrayView text = comment.trimmed();
        const qsizetype indent = indentOf(comment);
        const qsizetype colon = text.indexOf(':');
        if ((current.isEmpty() || indent < textColumn) && colon > 0 &&
            !text.startsWith(possibleValuesLabel) && isName(text.first(colon))) {
            current = text.first(colon).toByteArray().toLower();
            entries[current].help = QString::fromUtf8(text.sliced(colon + 1).trimmed());
            textColumn = indent + colon + 2;
            listContinues = false;
            return;
        }
        if (current.isEmpty() || text.isEmpty())
            return;
        Entry& entry = entries[current];
        if (text.startsWith(possibleValuesLabel)) {
            const QByteArrayView list = text.sliced(possibleValuesLabel.size());
            entry.possibleValues = listedWords(list);
            listContinues = list.trimmed().endsWith(',');
        } else if (listContinues) {
            entry.possibleValues << listedWords(text);
            listContinues = text.endsWith(',');
        } else {
            entry.help += QLatin1Char('\n') + QString::fromUtf8(text);
        }
    }

    // Help is looked up in lower case, but the name is returned as written; a key without help
    // gets an empty text and list.
    LearnedKey key(const QByteArray& section, QByteArrayView name, QByteArrayView value) const {
        const Entry found = entries.value(name.toByteArray().toLower());
        return {section, name.toByteArray(), value.toByteArray(), found.help, found.possibleValues};
    }
};

// The help written directly above one key, as Staging 0.83 writes it: text
// lines, "Possible values:" followed by a comma list or by indented
// "word:  text" lines (a word may be "none/off"), "Notes:" after them, and a
// lone "#" closing the block.
class KeyBlock {
public:
    void read(QByteArrayView comment) {
        if (comment.startsWith(' '))
            comment = comment.sliced(1);
        const QByteArrayView text = comment.trimmed();
        if (text.isEmpty())
            return;
        const qsizetype indent = indentOf(comment);
        if (listIndent_ > 0 && indent < listIndent_)
            listIndent_ = -1; // "Notes:" or more text: the list has ended
        if (const qsizetype label = text.indexOf(possibleValuesLabel);
            label >= 0 && listIndent_ == 0) {
            addHelp(text);
            const QByteArrayView list = text.sliced(label + possibleValuesLabel.size()).trimmed();
            values_ = listedWords(list);
            listIndent_ = list.isEmpty() ? 1 : -1;
            listContinues_ = list.endsWith(',');
            return;
        }
        if (listContinues_) {
            values_ << listedWords(text);
            listContinues_ = text.endsWith(',');
        } else if (listIndent_ > 0) {
            readListLine(text, indent);
        }
        addHelp(text);
    }

    QString help() const { return help_; }
    QByteArrayList possibleValues() const { return values_; }

private:
    void addHelp(QByteArrayView text) {
        help_ += (help_.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(text);
    }

    // The first indented line after the label sets where the words stand;
    // deeper lines describe the word above them.
    void readListLine(QByteArrayView text, qsizetype indent) {
        if (listIndent_ == 1)
            listIndent_ = indent;
        const qsizetype colon = text.indexOf(':');
        if (indent != listIndent_ || colon <= 0)
            return;
        for (const QByteArray& word : text.first(colon).toByteArray().split('/'))
            if (!word.trimmed().isEmpty())
                values_ << word.trimmed();
    }

    QString help_;
    QByteArrayList values_;
    qsizetype listIndent_ = 0; // 0: no list yet, 1: the words come, -1: ended
    bool listContinues_ = false;
};

} // namespace

// Every header of the file names a section the emulator knows, whether the
// reader knows it or not; its keys and comments are taken as it reads them.
std::optional<LearnedConfiguration> readLearnedConfiguration(QByteArrayView text) {
    if (text.size() > maxAnswerBytes || !isText(text))
        return std::nullopt;
    LearnedConfiguration configuration;
    QByteArray section;
    SectionHelp help;
    KeyBlock block;           // the comment lines since the last key or blank line
    bool closedBlock = false; // the line above is a lone "#"
    for (const ConfLine& line : readConfLines(text)) {
        const QByteArrayView content = text.sliced(line.textBegin, line.textEnd - line.textBegin);
        const bool lineClosesBlock = content == "#";
        switch (line.kind) {
        case ConfLineKind::Header:
        case ConfLineKind::UnknownHeader:
            if (line.name == autoexecSectionName)
                return configuration.keys.isEmpty() ? std::nullopt
                                                    : std::optional(std::move(configuration));
            section = line.name;
            help = {};
            block = {};
            break;
        case ConfLineKind::Key: {
            const QByteArrayView name = text.sliced(line.nameBegin, line.nameEnd - line.nameBegin);
            if (section.isEmpty() || !isName(name))
                return std::nullopt;
            LearnedKey key = help.key(
                section, name, text.sliced(line.valueBegin, line.valueEnd - line.valueBegin));
            if (closedBlock) {
                key.help = block.help();
                key.possibleValues = block.possibleValues();
            }
            configuration.keys << key;
            block = {};
            break;
        }
        case ConfLineKind::Nothing:
            if (content.startsWith('#') || content.startsWith('%')) {
                help.read(content.sliced(1));
                block.read(content.sliced(1));
            } else if (!content.isEmpty()) {
                return std::nullopt; // neither key, header nor help
            } else {
                block = {};
            }
            break;
        case ConfLineKind::Command:
            break;
        }
        closedBlock = lineClosesBlock;
    }
    return std::nullopt; // cut short: no [autoexec]
}

} // namespace kelvarin
