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
    // The entries of the list file's text (store/list_file.h), without an
    // array per entry on the way: a start-up with a long list makes no
    // hundred thousand allocations.
    void setListText(QByteArrayView text);
    QByteArrayList entries() const;
    QByteArray entryBytes(int row) const;
    QString entryText(int row) const; // as shown: cut at a NUL byte

    // Which entry a row holds, told apart from equal ones: its bytes and how
    // many entries with those bytes come before it. It finds the same entry
    // in the list as another window left it, as long as that entry is there.
    struct EntryRef {
        QByteArray bytes;
        int occurrence = -1; // -1: no entry
    };
    EntryRef entryRef(int row) const; // no entry for a row < 0
    static int rowOf(const QByteArrayList& entries, const EntryRef& entry); // -1: not there

private:
    QByteArray bytes_;            // the entries one after the other
    std::vector<qsizetype> ends_; // where each entry's bytes end in bytes_
};

} // namespace kelvarin
