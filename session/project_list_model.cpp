#include "session/project_list_model.h"

#include "store/list_file.h"
#include "store/project_name.h"

namespace kelvarin {

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ends_.size());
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

void ProjectListModel::setEntries(const QByteArrayList& entries) {
    beginResetModel();
    bytes_.clear();
    ends_.clear();
    qsizetype total = 0;
    for (const QByteArray& entry : entries)
        total += entry.size();
    bytes_.reserve(total);
    ends_.reserve(static_cast<std::size_t>(entries.size()));
    for (const QByteArray& entry : entries) {
        bytes_.append(entry);
        ends_.push_back(bytes_.size());
    }
    endResetModel();
}

void ProjectListModel::setListText(QByteArrayView text) {
    beginResetModel();
    bytes_.clear();
    ends_.clear();
    bytes_.reserve(text.size());
    forEachListEntry(text, [this](QByteArrayView entry) {
        bytes_.append(entry);
        ends_.push_back(bytes_.size());
    });
    ends_.shrink_to_fit();
    endResetModel();
}

QByteArrayList ProjectListModel::entries() const {
    QByteArrayList entries;
    entries.reserve(static_cast<qsizetype>(ends_.size()));
    for (int row = 0; row < rowCount(); ++row)
        entries.append(entryBytes(row));
    return entries;
}

QByteArray ProjectListModel::entryBytes(int row) const {
    const qsizetype end = ends_.at(static_cast<std::size_t>(row));
    const qsizetype begin = row > 0 ? ends_[static_cast<std::size_t>(row) - 1] : 0;
    return bytes_.mid(begin, end - begin);
}

// A NUL byte would end the text where the list's painting takes it; it is
// shown ending there.
QString ProjectListModel::entryText(int row) const {
    const QByteArray bytes = entryBytes(row);
    const qsizetype nul = bytes.indexOf('\0');
    return entryName(nul < 0 ? bytes : bytes.first(nul));
}

ProjectListModel::EntryRef ProjectListModel::entryRef(int row) const {
    if (row < 0)
        return {};
    EntryRef entry{entryBytes(row), 0};
    for (int before = 0; before < row; ++before)
        entry.occurrence += entryBytes(before) == entry.bytes ? 1 : 0;
    return entry;
}

int ProjectListModel::rowOf(const QByteArrayList& entries, const EntryRef& entry) {
    int seen = 0;
    for (qsizetype row = 0; entry.occurrence >= 0 && row < entries.size(); ++row) {
        if (entries[row] == entry.bytes && seen++ == entry.occurrence)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace kelvarin
