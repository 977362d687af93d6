/*
 * Keeps the list as one byte buffer and finds rows by scanning it for line ends. Loading a text
 * counts its lines and records byte offsets as marks; reading a row jumps to the mark at or before
 * it and walks on from there. Buffer, marks and row count must change together, inside a model
 * reset, and a view into the buffer holds only until the next load.
 */
#include "session/project_list_model.h"

#include "store/list_file.h"
#include "store/project_name.h"

namespace kelvarin {

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entryText(index.row());
    case bytesRole:
        return entryBytes(index.row());
    default:
        return {};
    }
}

// No entry holds a line-end byte: names with control characters are
// refused, and the list file's lines hold none.
void ProjectListModel::setEntries(const QByteArrayList& entries) {
    setListText(joinListText(entries));
}

void ProjectListModel::setListText(QByteArray text) {
    beginResetModel();
    text_ = std::move(text);
    rows_ = 0;
    marks_.clear();
    forEachListLine(text_, 0, [this](const LineSpan& line) {
        if (rows_++ % rowsPerMark == 0)
            marks_.append(line.begin);
        return true;
    });
    endResetModel();
}

QByteArrayList ProjectListModel::entries() const {
    QByteArrayList entries;
    entries.reserve(rows_);
    forEachListLine(text_, 0, [this, &entries](const LineSpan& line) {
        entries.append(listEntry(text_, line).toByteArray());
        return true;
    });
    return entries;
}

QByteArrayView ProjectListModel::entryView(int row) const {
    LineSpan found;
    // Row 130 starts at mark 130 / 64 = 2, which is row 128, with 2 lines left to pass; the third
    // line visited stops the walk and stays in `found`. The row must be within the list, as the
    // mark lookup has no fallback.
    int left = row % rowsPerMark;
    forEachListLine(text_, marks_.at(row / rowsPerMark), [&](const LineSpan& line) {
        found = line;
        return left-- > 0;
    });
    return listEntry(text_, found);
}

QByteArray ProjectListModel::entryBytes(int row) const {
    return entryView(row).toByteArray();
}

QString ProjectListModel::entryText(int row) const {
    return shownText(entryView(row));
}

// A NUL byte would end the text where the list's painting takes it; it is
// shown ending there.
QString ProjectListModel::shownText(QByteArrayView entry) {
    const qsizetype nul = entry.indexOf('\0');
    return entryName((nul < 0 ? entry : entry.first(nul)).toByteArray());
}

ProjectListModel::EntryRef ProjectListModel::entryRef(int row) const {
    if (row < 0)
        return {};
    const QByteArrayView bytes = entryView(row);
    // Counting starts at 0 and stops before the row itself: in the entries A, B, A, row 2 gets
    // occurrence 1.
    EntryRef entry{bytes.toByteArray(), 0};
    int visited = 0;
    forEachListLine(text_, 0, [&](const LineSpan& line) {
        if (visited++ == row)
            return false;
        entry.occurrence += listEntry(text_, line) == bytes ? 1 : 0;
        return true;
    });
    return entry;
}

int ProjectListModel::rowNaming(const QString& name) const {
    // Decodes one row after another until the text is equal, letter case included.
    for (int row = 0; row < rows_; ++row) {
        if (entryText(row) == name)
            return row;
    }
    return -1;
}

int ProjectListModel::rowOf(const QByteArrayList& entries, const EntryRef& entry) {
    int seen = 0;
    for (qsizetype row = 0; entry.occurrence >= 0 && row < entries.size(); ++row) {
        // `seen` advances on equal bytes alone, so occurrence 1 passes the first equal entry and
        // returns the second.
        if (entries[row] == entry.bytes && seen++ == entry.occurrence)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace kelvarin
