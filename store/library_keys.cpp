/*
 * Turns the library facts of a project into keys of its index section and back. Reading collects a
 * section's keys into a hash in one pass and builds a LibraryEntry from it, for one section or for
 * the whole index. Writing compares two entries and edits a copy of the document only where they
 * differ, so a refused value costs nothing. changeLibraryEntry joins both halves: it opens a
 * ListUpdate, reads the index, applies the caller's change, and commits the new bytes last.
 */
#include "store/library_keys.h"

#include "store/byte_text.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/header_search.h"
#include "store/ini_file.h"
#include "store/line_scanner.h"
#include "store/list_update.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

namespace kelvarin {

namespace {

// Key names here must be lower-case ASCII: asciiKeyValues lower-cases the names it returns, and
// the hash lookups below compare bytes exactly.
constexpr char favouriteKey[] = "favourite";
constexpr char pictureKey[] = "picture";
// The stems of the numbered lists: tag1, tag2, ...
constexpr char tagKey[] = "tag";
constexpr char addedExtraKey[] = "extra";
constexpr char removedExtraKey[] = "noextra";

QString numberedKey(const char* stem, qsizetype number) {
    return QLatin1String(stem) + QString::number(number);
}

// Counts up from 1 until a number is missing or its value is empty: with tag1, tag2 and tag4
// stored, the result holds two values and tag4 is not reached.
QStringList numberedValues(const QHash<QByteArray, QByteArray>& keys, const char* stem) {
    QStringList values;
    for (qsizetype number = 1;; ++number) {
        const auto found = keys.find(numberedKey(stem, number).toLatin1());
        if (found == keys.end() || found->isEmpty())
            return values;
        values.append(shownText(*found));
    }
}

LibraryEntry entryOf(const QHash<QByteArray, QByteArray>& keys) {
    LibraryEntry entry;
    // Text that is no number counts as 0, so "yes" reads as not set, while "2" and "0x1" read as
    // set.
    if (const auto favourite = keys.find(favouriteKey); favourite != keys.end())
        entry.favourite = parseFlagNumber(*favourite).value_or(0) != 0;
    entry.picture = shownText(keys.value(pictureKey));
    entry.tags = numberedValues(keys, tagKey);
    entry.addedExtras = numberedValues(keys, addedExtraKey);
    entry.removedExtras = numberedValues(keys, removedExtraKey);
    return entry;
}

// The name between "[" and the first "]" of a header line.
QByteArrayView headerName(QByteArrayView line) {
    // Expects a header line. Whatever stands before the bracket is skipped, and without a "]" the
    // name runs to the line's end: "[ kq1 ] x" and "[kq1" both give "kq1".
    const qsizetype open = line.indexOf('[');
    QByteArrayView name = line.sliced(open + 1);
    if (const qsizetype close = name.indexOf(']'); close >= 0)
        name = name.first(close);
    return trimmed(name);
}

// The result is a view into `text` without its line end, valid only as long as those bytes are.
QByteArrayView lineAt(QByteArrayView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    return text.sliced(at, end - at);
}

QString notStoredMessage(const QString& name, const QString& value) {
    return QCoreApplication::translate("kelvarin",
                                       "Nothing was changed: \"%1\" cannot be stored for \"%2\" "
                                       "(a line break, a NUL byte, blanks only, or more than %3 "
                                       "characters)")
        .arg(printableText(value), name)
        .arg(maxIniValueLength);
}

// Sets `key` to `value` in quotes, which a read takes off again, so that
// blanks and quotes at its ends come back as given; a key that reads as
// `value` already keeps its bytes. False, naming the value in `problem`,
// when it would not read back as given.
bool storeText(IniDocument& index, const QString& section, const QString& key, const QString& value,
               QString* problem) {
    const QByteArray sectionName = section.toLocal8Bit();
    const QByteArray keyName = key.toLatin1();
    if (const std::optional<QByteArray> stored = index.value(sectionName, keyName);
        stored && shownText(*stored) == value)
        return true;
    // setValue comes last because it is the only test that changes the document. Empty text is
    // refused as well: in a numbered list it would read as the end and hide the values after it.
    if (!value.trimmed().isEmpty() && value.size() <= maxIniValueLength &&
        !value.contains(QChar(0)) &&
        index.setValue(sectionName, keyName, '"' + value.toLocal8Bit() + '"'))
        return true;
    *problem = notStoredMessage(section, value);
    return false;
}

// Writes `after` in place of `before` under the keys stem1, stem2, ...:
// values kept where they are, new ones added, the rest removed.
bool storeNumbered(IniDocument& index, const QString& section, const char* stem,
                   const QStringList& before, const QStringList& after, QString* problem) {
    // Values move up to close gaps. From a, b, c to a, c: tag1 keeps its bytes, tag2 becomes "c",
    // and the loop below removes tag3.
    for (qsizetype i = 0; i < after.size(); ++i)
        if (!storeText(index, section, numberedKey(stem, i + 1), after[i], problem))
            return false;
    for (qsizetype i = after.size(); i < before.size(); ++i)
        index.removeKey(section.toLocal8Bit(), numberedKey(stem, i + 1).toLatin1());
    return true;
}

} // namespace

LibraryEntry readLibraryEntry(const IniSection& projectSection) {
    return entryOf(projectSection.asciiKeyValues());
}

QHash<QString, LibraryEntry> readLibraryEntries(QByteArrayView index) {
    QHash<QString, LibraryEntry> entries;
    QSet<QString> seen;
    for (qsizetype header = findAnyHeaderLine(index, 0); header >= 0;) {
        // The search goes on after the current header line, or it would find the same header
        // again. With no next header, the section reaches to the end of the index, and -1 then
        // ends the loop.
        const qsizetype next = findAnyHeaderLine(index, endOfLine(index, header));
        const qsizetype end = next < 0 ? index.size() : next;
        const QString key =
            projectNameKey(QString::fromLocal8Bit(headerName(lineAt(index, header))));
        // A name is marked as seen even when its section holds no facts, so a later section of the
        // same name cannot supply them in place of the first.
        if (!seen.contains(key)) {
            seen.insert(key);
            const LibraryEntry entry =
                readLibraryEntry(IniSection(index.sliced(header, end - header).toByteArray()));
            if (entry != LibraryEntry())
                entries.insert(key, entry);
        }
        header = next;
    }
    return entries;
}

bool writeLibraryEntry(IniDocument& index, const QString& section, const LibraryEntry& before,
                       const LibraryEntry& after, QString* problem) {
    // All edits go to a copy that replaces `index` only at the end, so a failure at the third list
    // also drops a picture already changed.
    IniDocument changed = index;
    const QByteArray sectionName = section.toLocal8Bit();
    // Takes the message when the caller passes no `problem`.
    QString unused;
    QString& why = problem ? *problem : unused;
    if (after.favourite != before.favourite) {
        if (after.favourite)
            changed.setValue(sectionName, favouriteKey, storedFlagText(true).toLatin1());
        else
            changed.removeKey(sectionName, favouriteKey);
    }
    if (after.picture != before.picture) {
        if (after.picture.isEmpty())
            changed.removeKey(sectionName, pictureKey);
        else if (!storeText(changed, section, QLatin1String(pictureKey), after.picture, &why))
            return false;
    }
    // Pairs each key stem with its member, so one loop treats the three lists alike; a new
    // numbered list needs a row here and a line in entryOf.
    const std::pair<const char*, QStringList LibraryEntry::*> lists[] = {
        {tagKey, &LibraryEntry::tags},
        {addedExtraKey, &LibraryEntry::addedExtras},
        {removedExtraKey, &LibraryEntry::removedExtras}};
    for (const auto& [stem, list] : lists)
        if (after.*list != before.*list &&
            !storeNumbered(changed, section, stem, before.*list, after.*list, &why))
            return false;
    index = std::move(changed);
    return true;
}

LibraryEntry changeLibraryEntry(const StorePaths& paths, const QString& name,
                                const std::function<void(LibraryEntry&)>& change) {
    // Created before the index is read and kept until the commit, so that the list check, the read
    // and the write all belong to one update.
    ListUpdate update(paths);
    if (!listNamesProject(update.entries(), name))
        throw Error(QCoreApplication::translate(
                        "kelvarin", "\"%1\" is no longer listed: another window changed the list.")
                        .arg(name));
    const QString path = resolveCaseInsensitive(paths.projectIndexPath());
    // A missing index starts as an empty document, but one that exists and cannot be read is an
    // error: treating it as empty would replace its contents with just the new keys.
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    IniDocument index(std::move(*bytes));
    const LibraryEntry before = readLibraryEntry(index.section(name.toLocal8Bit()));
    // `change` works on a second copy, as the untouched `before` is needed to tell which keys to
    // write. An exception from it leaves before anything is handed to the update.
    LibraryEntry after = before;
    change(after);
    QString problem;
    if (!writeLibraryEntry(index, name, before, after, &problem))
        throw Error(problem.isEmpty() ? cannotWriteMessage(path) : problem);
    update.files().write(path, index.bytes());
    update.files().commit();
    return after;
}

} // namespace kelvarin
