#pragma once
// The project list as an item model: the list file's text as read, with
// where every 64th entry's line starts. A list of a hundred thousand entries
// costs no object per entry, no copy of the text and no table as long as the
// list: an entry is found from the line start before it, and its text is
// made from its bytes when a view asks for it.

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>

namespace kelvarin {

class ProjectListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int bytesRole = Qt::UserRole; // the entry's stored bytes

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The entries as a saved list file holds them.
    void setEntries(const QByteArrayList& entries);
    // The entries of the list file's text (store/list_file.h).
    void setListText(QByteArray text);
    QByteArrayList entries() const;
    QByteArray entryBytes(int row) const;
    QString entryText(int row) const;         // as shown: shownText of its bytes
    int rowNaming(const QString& name) const; // the first entry shown as `name`; -1: none
    // An entry's name as the list shows it: cut at a NUL byte.
    static QString shownText(QByteArrayView entry);
    // The list file's text the entries are read from.
    QByteArrayView listText() const { return text_; }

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
    static constexpr int rowsPerMark = 64;

    QByteArrayView entryView(int row) const;

    QByteArray text_;
    int rows_ = 0;
    QList<qsizetype> marks_; // where rows 0, rowsPerMark, 2 * rowsPerMark, ... start
};

} // namespace kelvarin
