/*
 * Turns a SessionRecord into lines of text and back. recordText writes a key and its values, split
 * by single spaces, for each item between a fixed first and last line; parseRecord checks that
 * frame and hands each line within it to readLine, which fills the record in the order of the
 * text. Free texts and paths go through field on the way out and bytesOf on the way in, so a space
 * or line break in them is not taken for a separator. The word tables serve both directions.
 */
#include "history/session_record.h"

#include <QFile>

namespace kelvarin {

namespace {

constexpr char firstLine[] = "kelvarin session record 1";
constexpr char lastLine[] = "end";

// "-" for an empty field; a real "-" is encoded.
QByteArray field(const QByteArray& bytes) {
    // The encoding leaves a minus sign alone unless told otherwise, so it is named here: the text
    // "-" becomes "%2D" and stays apart from the mark for empty, and "a b-c" becomes "a%20b%2Dc".
    return bytes.isEmpty() ? QByteArray("-") : bytes.toPercentEncoding(QByteArray(), "-");
}

QByteArray field(const QString& text) {
    return field(text.toUtf8());
}

QByteArray bytesOf(const QByteArray& stored) {
    return stored == "-" ? QByteArray() : QByteArray::fromPercentEncoding(stored);
}

QString textOf(const QByteArray& stored) {
    return QString::fromUtf8(bytesOf(stored));
}

// These words stand in stored records: with one renamed, parseRecord would reject the records that
// hold the old one. A new kind needs an entry here, since wordOf falls back to the first word for
// a value it does not find.
constexpr std::pair<RecordKind, const char*> kindWords[] = {
    {RecordKind::Session, "session"},
    {RecordKind::BeforeRestore, "before-restore"},
    {RecordKind::Restore, "restore"},
    {RecordKind::FirstState, "first-state"},
};
constexpr std::pair<Change, char> changeLetters[] = {
    {Change::Created, 'c'}, {Change::Changed, 'm'}, {Change::Deleted, 'd'}};
constexpr std::pair<EntryKind, char> entryLetters[] = {
    {EntryKind::File, 'f'}, {EntryKind::Link, 'l'}, {EntryKind::Other, 'o'}};

template <typename Table, typename Value> auto wordOf(const Table& table, Value value) {
    for (const auto& [v, word] : table)
        if (v == value)
            return word;
    return table[0].second;
}

// Leaves `value` as it was when no entry matches; the false result then makes parseRecord give up
// the whole record.
template <typename Table, typename Word, typename Value>
bool valueOf(const Table& table, const Word& word, Value& value) {
    for (const auto& [v, w] : table)
        if (word == w) {
            value = v;
            return true;
        }
    return false;
}

bool number(const QByteArray& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool number(const QByteArray& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Reads a line such as "file 0 m 120 128 f <hash> SAVES%2FGAME.SAV": place index, change, size
// before and after, kind, content and path. The index must name a place already read, and the two
// letters must be single characters before their first one is looked at.
bool readFile(const QByteArrayList& fields, SessionRecord& record) {
    RecordedFile file;
    if (fields.size() != 8 || !number(fields[1], file.place) || file.place < 0 ||
        file.place >= record.places.size() || fields[2].size() != 1 ||
        !valueOf(changeLetters, fields[2][0], file.change) || !number(fields[3], file.sizeBefore) ||
        !number(fields[4], file.sizeAfter) || fields[5].size() != 1 ||
        !valueOf(entryLetters, fields[5][0], file.kindAfter))
        return false;
    file.content = bytesOf(fields[6]);
    file.path = bytesOf(fields[7]);
    record.files.append(file);
    return !file.path.isEmpty();
}

bool readLine(const QByteArrayList& fields, SessionRecord& record) {
    const QByteArray& key = fields[0];
    // The key and exactly one value; an empty value still counts, as it is stored as "-".
    const auto one = [&] { return fields.size() == 2; };
    if (key == "number")
        return one() && number(fields[1], record.number);
    if (key == "kind")
        return one() && valueOf(kindWords, fields[1], record.kind);
    if (key == "started")
        return one() && number(fields[1], record.startedMs);
    if (key == "ended")
        return one() && number(fields[1], record.endedMs);
    if (key == "emulator")
        return one() && (record.emulator = textOf(fields[1]), true);
    if (key == "exit")
        return one() && (record.exitStatus = textOf(fields[1]), true);
    if (key == "restored-from")
        return one() && number(fields[1], record.restoredFrom);
    // Any word but "kept" reads as a version that cannot be restored.
    if (key == "version")
        return one() && (record.versionKept = fields[1] == "kept", true);
    if (key == "unpacked-from")
        return one() && (record.unpackedFrom = textOf(fields[1]), true);
    if (key == "note")
        return one() && (record.notes << textOf(fields[1]), true);
    if (key == "place" && fields.size() == 4) {
        record.places.append({textOf(fields[1]), QFile::decodeName(bytesOf(fields[2])),
                              QFile::decodeName(bytesOf(fields[3]))});
        return true;
    }
    if (key == "file")
        return readFile(fields, record);
    return true; // a line of a later version of the format
}

} // namespace

QByteArray filePath(const WritablePlace& place, const QByteArray& relative) {
    return QFile::encodeName(place.folder) + '/' + relative;
}

QByteArray recordText(const SessionRecord& record) {
    QByteArray text = QByteArray(firstLine) + '\n';
    const auto line = [&text](const char* key, const QByteArray& value) {
        text += QByteArray(key) + ' ' + value + '\n';
    };
    line("number", QByteArray::number(record.number));
    line("kind", wordOf(kindWords, record.kind));
    line("started", QByteArray::number(record.startedMs));
    line("ended", QByteArray::number(record.endedMs));
    line("emulator", field(record.emulator));
    line("exit", field(record.exitStatus));
    line("restored-from", QByteArray::number(record.restoredFrom));
    // Places go before files, because readFile checks a file's place index against the places read
    // so far.
    for (const WritablePlace& place : record.places)
        line("place", field(place.label) + ' ' + field(QFile::encodeName(place.folder)) + ' ' +
                          field(QFile::encodeName(place.file)));
    for (const RecordedFile& file : record.files)
        line("file", QByteArray::number(file.place) + ' ' +
                         QByteArray(1, wordOf(changeLetters, file.change)) + ' ' +
                         QByteArray::number(file.sizeBefore) + ' ' +
                         QByteArray::number(file.sizeAfter) + ' ' +
                         QByteArray(1, wordOf(entryLetters, file.kindAfter)) + ' ' +
                         field(file.content) + ' ' + field(file.path));
    for (const QString& note : record.notes)
        line("note", field(note));
    if (!record.unpackedFrom.isEmpty())
        line("unpacked-from", field(record.unpackedFrom));
    line("version", record.versionKept ? "kept" : "dropped");
    // The closing line comes last, so a text cut short lacks it and parseRecord can tell.
    return text + lastLine + '\n';
}

std::optional<SessionRecord> parseRecord(const QByteArray& text) {
    QByteArrayList lines = text.split('\n');
    // A whole text ends in a line break, so its last piece is empty and the closing line is the
    // one before it. "first line, number 7, end" splits into four pieces, of which the loop below
    // reads only the one at index 1.
    if (lines.size() < 3 || lines.front() != firstLine || !lines.back().isEmpty() ||
        lines[lines.size() - 2] != lastLine)
        return std::nullopt;
    SessionRecord record;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        const QByteArrayList fields = lines[i].split(' ');
        if (!readLine(fields, record))
            return std::nullopt;
    }
    return record;
}

} // namespace kelvarin
