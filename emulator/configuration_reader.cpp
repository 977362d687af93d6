#include "emulator/configuration_reader.h"

#include "emulator/headless_run.h"

#include "emulator/conf_reader.h"
#include "store/line_scanner.h"

#include <QHash>

namespace kelvarin {

namespace {

constexpr QByteArrayView possibleValuesLabel = "Possible values:";

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

bool isName(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isNameCharacter(c))
            return false;
    return true;
}

// Text of a configuration file has no control characters but tabs and line ends.
bool isText(QByteArrayView text) {
    for (char c : text) {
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
        qsizetype indent = 0;
        while (indent < comment.size() && isBlank(comment[indent]))
            ++indent;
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

    LearnedKey key(const QByteArray& section, QByteArrayView name, QByteArrayView value) const {
        const Entry found = entries.value(name.toByteArray().toLower());
        return {section, name.toByteArray(), value.toByteArray(), found.help, found.possibleValues};
    }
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
    for (const ConfLine& line : readConfLines(text)) {
        const QByteArrayView content = text.sliced(line.textBegin, line.textEnd - line.textBegin);
        switch (line.kind) {
        case ConfLineKind::Header:
        case ConfLineKind::UnknownHeader:
            if (line.name == autoexecSectionName)
                return configuration.keys.isEmpty() ? std::nullopt
                                                    : std::optional(std::move(configuration));
            section = line.name;
            help = {};
            break;
        case ConfLineKind::Key: {
            const QByteArrayView name = text.sliced(line.nameBegin, line.nameEnd - line.nameBegin);
            if (section.isEmpty() || !isName(name))
                return std::nullopt;
            configuration.keys << help.key(
                section, name, text.sliced(line.valueBegin, line.valueEnd - line.valueBegin));
            break;
        }
        case ConfLineKind::Nothing:
            if (content.startsWith('#') || content.startsWith('%'))
                help.read(content.sliced(1));
            else if (!content.isEmpty())
                return std::nullopt; // neither key, header nor help
            break;
        case ConfLineKind::Command:
            break;
        }
    }
    return std::nullopt; // cut short: no [autoexec]
}

} // namespace kelvarin
