#pragma once
// The project list as an item model: the entries' bytes as the list file holds
// them, kept in one buffer with a table of offsets, so a list of a hundred
// thousand entries costs no object per entry. An entry's text is made from
// its bytes when a view asks for it.

#include <QAbstractListModel>
#include <QByteArrayList>
#include <vector>

namespace kelvarin {

class ProjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int bytesRole = Qt::UserRole; // the entry's stored bytes

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setEntries(const QByteArrayList& entries);
    QByteArrayList entries() const;
    QByteArray entryBytes(int row) const;
    QString entryText(int row) const;

    void appendEntry(const QByteArray& bytes);
    void removeEntry(int row);

private:
    struct Span {
        qsizetype offset;
        qsizetype length;
    };
    QByteArray bytes_;
    std::vector<Span> spans_;
};

} // namespace kelvarin
