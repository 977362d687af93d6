#pragma once
// What the library shows of its table: the rows whose name or one of whose
// tags contains the filter text (letter case ignored as the project list's
// filter ignores it), narrowed by a quick filter, in the stored order or
// sorted by a column. A keystroke matches the names in one pass over the
// list text's bytes; the facts are asked only of the rows that hold tags.

#include "library_window/library_model.h"

#include <QAbstractProxyModel>

namespace kelvarin {

enum class QuickFilter { All, Favourites, RecentlyPlayed, NeverPlayed, WithProblems, MissingFiles };
// "Recently played": within this many days.
inline constexpr int recentDays = 30;

class ShownLibrary : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit ShownLibrary(LibraryModel* source, QObject* parent = nullptr);

    LibraryModel* library() const { return library_; }
    void setFilterText(const QString& text);
    void setQuickFilter(QuickFilter filter);
    QuickFilter quickFilter() const { return quick_; }
    // Column -1 is the stored order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The list row shown at `row` and the row showing list row `sourceRow`; -1: none.
    int sourceRow(int row) const { return rows_.value(row, -1); }
    int rowOf(int sourceRow) const { return shownAt_.value(sourceRow, -1); }

private:
    void match();
    void sortRows();
    bool passesQuickFilter(const LibraryRow& row) const;
    QList<int> nameOrTagMatches() const;

    LibraryModel* library_;
    QString text_;
    QuickFilter quick_ = QuickFilter::All;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QList<int> order_;   // every list row, in the order shown
    QList<int> rows_;    // the rows shown
    QList<int> shownAt_; // for each list row, where it is shown; -1: not
};

} // namespace kelvarin
