/*
 * Builds a row for each key the emulator reported, then one for each key of the file it did not
 * report, and answers questions about them by row index. Rows and search texts are made once, in
 * the constructor, and stay in the same order, so an index means the same row to both. The user's
 * edits and resets touch just two fields of a row, edited and resetAsked; the value in force and
 * the list of changes are worked out from these on demand. Nothing here writes the file: changes()
 * hands the differences to the caller.
 */
#include "session/settings_table.h"

#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"
#include "emulator/launch_file.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kelvarin {

namespace {

// Both parts have to match, so one key name in two sections counts as two keys.
bool sameKey(QByteArrayView section, QByteArrayView key, QByteArrayView otherSection,
             QByteArrayView otherKey) {
    return section.compare(otherSection, Qt::CaseInsensitive) == 0 &&
           key.compare(otherKey, Qt::CaseInsensitive) == 0;
}

// The setting of the main window stored under the key, or null.
const SettingEntry* windowSetting(QByteArrayView section, QByteArrayView key) {
    for (const SettingEntry& setting : settingTable)
        if (sameKey(section, key, setting.section, setting.key))
            return &setting;
    return nullptr;
}

// The emulator's keys Start gives for the window's own key `setting`.
QByteArrayList startedFor(const SettingEntry& setting, const QList<StartedKey>& started) {
    // The settings field of a started key is a mask of window settings, so one setting may yield
    // several entries, or none.
    const unsigned bit = settingBit(setting.key);
    QByteArrayList keys;
    for (const StartedKey& key : started)
        if ((key.settings & bit) != 0)
            keys.append(key.key + '=' + key.value);
    return keys;
}

} // namespace

SettingsTable::SettingsTable(const LearnedConfiguration& learned, const QByteArray& file,
                             Dialect dialect) {
    const DosboxConf conf(file);
    const QList<StartedKey> started = startedKeys(file, dialect);
    rows_.reserve(learned.keys.size());
    for (const LearnedKey& key : learned.keys) {
        Row row;
        row.section = key.section;
        row.key = key.key;
        row.stored = conf.value(key.section, key.key);
        row.emulatorDefault = key.value;
        row.help = key.help;
        row.choices = key.possibleValues;
        // The loop runs on after a match: if Start gave a key twice, the later value would stand.
        for (const StartedKey& given : started)
            if (sameKey(key.section, key.key, given.section, given.key)) {
                row.window = true;
                row.started = given.value;
            }
        rows_.append(row);
    }
    for (const DosboxConf::KeyName& name : conf.keys()) {
        // A reported key has its row from the loop above; a second one would offer two places to
        // edit the same key.
        if (learned.find(name.section, name.key))
            continue;
        Row row;
        row.section = name.section;
        row.key = name.key;
        row.stored = conf.value(name.section, name.key);
        row.known = false;
        if (const SettingEntry* setting = windowSetting(name.section, name.key)) {
            row.window = true;
            // The emulator reported no default for this key, so the window's own default fills the
            // field, and a reset row shows that.
            row.emulatorDefault = storedText(*setting, defaultSettings());
            row.becomes = startedFor(*setting, started);
        }
        rows_.append(row);
    }
    // The spaces let a needle span the parts: "sdl full" finds the key fullscreen of section sdl.
    // Edits change none of the three parts, so the texts never need rebuilding.
    haystacks_.reserve(rows_.size());
    for (const Row& row : rows_)
        haystacks_.append(
            (QString::fromUtf8(row.section + ' ' + row.key) + QLatin1Char(' ') + row.help)
                .toCaseFolded());
}

QByteArray SettingsTable::value(qsizetype index) const {
    const Row& row = rows_.at(index);
    if (row.edited)
        return *row.edited;
    // Start's value goes before the file's: with memsize=32 in the file and 16 given by Start, the
    // row shows 16 until the user edits it.
    if (row.started)
        return *row.started;
    if (row.stored && !row.resetAsked)
        return *row.stored;
    return row.emulatorDefault;
}

bool SettingsTable::isSet(qsizetype index) const {
    const Row& row = rows_.at(index);
    // A value that merely comes from Start does not count, as the file need not hold the key.
    return row.edited || (row.stored && !row.resetAsked);
}

void SettingsTable::edit(qsizetype index, const QByteArray& value) {
    // Compared with the value in force, not with the file's, so confirming a shown default or a
    // value from Start does not put it into the file.
    if (value == this->value(index))
        return;
    Row& row = rows_[index];
    row.edited = value;
    row.resetAsked = false;
}

void SettingsTable::reset(qsizetype index) {
    Row& row = rows_[index];
    // These rows never get resetAsked: their reset is an edit to the emulator's default, which
    // isSet() then reports as set.
    if (row.known && row.window) {
        row.edited = row.emulatorDefault;
        return;
    }
    row.edited.reset();
    // A key the file lacks has nothing to remove, so its reset merely drops the edit and changes()
    // gives nothing for the row.
    row.resetAsked = row.stored.has_value();
}

QString SettingsTable::help(qsizetype index) const {
    const Row& row = rows_.at(index);
    if (row.known)
        return row.help;
    if (!row.window)
        return QCoreApplication::translate("kelvarin",
                                           "The emulator does not read this key; it stays in "
                                           "the file.");
    if (row.becomes.isEmpty())
        return QCoreApplication::translate("kelvarin",
                                           "A setting of the main window, kept in this file; "
                                           "the emulator has no key for it.");
    return QCoreApplication::translate("kelvarin",
                                       "A setting of the main window, kept in this file; "
                                       "Start gives the emulator %1.")
        .arg(QString::fromUtf8(row.becomes.join(", ")));
}

namespace {

// A number (40000, 80%, 1.5) stands for itself: the lists name words only.
bool isNumber(QByteArrayView word) {
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?\d+(\.\d+)?%?$)"));
    return number.match(QString::fromLatin1(word)).hasMatch();
}

} // namespace

// The lists are incomplete ("max 80%", "normal2x forced", "higher,normal"):
// a value is warned about only when none of its words is listed and it is
// no number.
QString SettingsTable::warning(qsizetype index) const {
    const Row& row = rows_.at(index);
    const QByteArray value = this->value(index).trimmed().toLower();
    // Without a list there is nothing to compare with, and an empty value has no words.
    if (row.choices.isEmpty() || value.isEmpty() || isNumber(value))
        return {};
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList words = QString::fromUtf8(value).split(separators, Qt::SkipEmptyParts);
    // One listed word is enough: "max 80%" passes when max is listed, although 80% is not.
    for (const QString& word : words)
        for (const QByteArray& choice : row.choices)
            if (word.compare(QString::fromUtf8(choice), Qt::CaseInsensitive) == 0)
                return {};
    return QCoreApplication::translate(
               "kelvarin", "%1: \"%2\" is not one of %3; the emulator may use its default")
        .arg(QString::fromUtf8(row.key), QString::fromUtf8(this->value(index)),
             QString::fromUtf8(row.choices.join(", ")));
}

// The needle is folded once, so that each row is an exact search.
QList<bool> SettingsTable::matchingRows(const QString& needle) const {
    const QString folded = needle.toCaseFolded();
    QList<bool> matching;
    matching.reserve(haystacks_.size());
    for (const QString& haystack : haystacks_)
        matching.append(haystack.contains(folded));
    return matching;
}

QList<KeyChange> SettingsTable::changes() const {
    QList<KeyChange> changes;
    for (const Row& row : rows_) {
        // At most one of edited and resetAsked is in effect, since edit() clears the one and
        // reset() the other. An edit back to the file's value yields no change: auto to max to
        // auto leaves the file alone. A key the file lacks differs from any edit, even an empty
        // one.
        if (row.edited && row.edited != row.stored)
            changes.append({row.section, row.key, row.edited});
        else if (row.resetAsked)
            changes.append({row.section, row.key, std::nullopt});
    }
    return changes;
}

} // namespace kelvarin
