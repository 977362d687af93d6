#include "session/settings_table.h"

#include "emulator/dosbox_conf.h"

#include <QRegularExpression>

namespace kelvarin {

SettingsTable::SettingsTable(const LearnedConfiguration& learned, const QByteArray& file) {
    const DosboxConf conf(file);
    rows_.reserve(learned.keys.size());
    for (const LearnedKey& key : learned.keys)
        rows_.append({key.section, key.key, conf.value(key.section, key.key), key.value, key.help,
                      key.possibleValues, true, std::nullopt, false});
    for (const DosboxConf::KeyName& name : conf.keys())
        if (!learned.find(name.section, name.key))
            rows_.append({name.section,
                          name.key,
                          conf.value(name.section, name.key),
                          {},
                          {},
                          {},
                          false,
                          std::nullopt,
                          false});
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
    if (row.stored && !row.resetAsked)
        return *row.stored;
    return row.emulatorDefault;
}

bool SettingsTable::isSet(qsizetype index) const {
    const Row& row = rows_.at(index);
    return row.edited || (row.stored && !row.resetAsked);
}

void SettingsTable::edit(qsizetype index, const QByteArray& value) {
    if (value == this->value(index))
        return;
    Row& row = rows_[index];
    row.edited = value;
    row.resetAsked = false;
}

void SettingsTable::reset(qsizetype index) {
    Row& row = rows_[index];
    row.edited.reset();
    row.resetAsked = row.stored.has_value();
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
    if (row.choices.isEmpty() || value.isEmpty() || isNumber(value))
        return {};
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QStringList words = QString::fromUtf8(value).split(separators, Qt::SkipEmptyParts);
    for (const QString& word : words)
        for (const QByteArray& choice : row.choices)
            if (word.compare(QString::fromUtf8(choice), Qt::CaseInsensitive) == 0)
                return {};
    return QStringLiteral("%1: \"%2\" is not one of %3; the emulator may use its default")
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
        if (row.edited && row.edited != row.stored)
            changes.append({row.section, row.key, row.edited});
        else if (row.resetAsked)
            changes.append({row.section, row.key, std::nullopt});
    }
    return changes;
}

} // namespace kelvarin
