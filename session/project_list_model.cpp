#include "session/project_list_model.h"

namespace kelvarin {

int ProjectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(spans_.size());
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
    spans_.clear();
    qsizetype total = 0;
    for (const QByteArray& entry : entries)
        total += entry.size();
    bytes_.reserve(total);
    spans_.reserve(static_cast<std::size_t>(entries.size()));
    for (const QByteArray& entry : entries) {
        spans_.push_back({bytes_.size(), entry.size()});
        bytes_.append(entry);
    }
    endResetModel();
}

QByteArrayList ProjectListModel::entries() const {
    QByteArrayList entries;
    entries.reserve(static_cast<qsizetype>(spans_.size()));
    for (int row = 0; row < rowCount(); ++row)
        entries.append(entryBytes(row));
    return entries;
}

QByteArray ProjectListModel::entryBytes(int row) const {
    const Span& span = spans_.at(static_cast<std::size_t>(row));
    return bytes_.mid(span.offset, span.length);
}

QString ProjectListModel::entryText(int row) const {
    return QString::fromLocal8Bit(entryBytes(row));
}

void ProjectListModel::appendEntry(const QByteArray& bytes) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    spans_.push_back({bytes_.size(), bytes.size()});
    bytes_.append(bytes);
    endInsertRows();
}

// The entry's bytes stay in the buffer until the next setEntries: removing
// them would move every later entry.
void ProjectListModel::removeEntry(int row) {
    beginRemoveRows({}, row, row);
    spans_.erase(spans_.begin() + row);
    endRemoveRows();
}

} // namespace kelvarin
