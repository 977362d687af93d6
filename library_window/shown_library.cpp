/*
 * Sorts and filters the library's table with lists of row numbers, copying no rows. One list holds
 * every source row in sorted order, the second keeps those of them that pass the filters, and the
 * third is its inverse, from source row to shown row. Sorting must come before matching, because
 * matching walks the sorted list. After construction, each rebuild sits between the begin and end
 * of a model reset, so views drop their old indexes.
 */
#include "library_window/shown_library.h"

#include "session/project_list_filter.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace kelvarin {

ShownLibrary::ShownLibrary(LibraryModel* source, QObject* parent)
    : QAbstractProxyModel(parent)
    , library_(source) {
    QAbstractProxyModel::setSourceModel(source);
    // The source signals this after its own reset, so the rebuild already sees the new row count.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        sortRows();
        match();
        endResetModel();
    });
    // A picture or the facts of a row: shown where the row is.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // A change to one row is passed on only if that row is shown. Several source rows
                // may lie scattered once sorted, so for them the whole shown range is reported.
                if (from.row() == to.row()) {
                    if (const QModelIndex shown = mapFromSource(from); shown.isValid())
                        Q_EMIT dataChanged(shown, index(shown.row(), to.column()), roles);
                } else if (rowCount() > 0) {
                    Q_EMIT dataChanged(index(0, from.column()), index(rowCount() - 1, to.column()),
                                       roles);
                }
            });
    connect(source, &LibraryModel::factsChanged, this, [this] {
        // New facts can matter to a sort by a later column, to a quick filter and to the text,
        // which also matches tags. Without these the reset is spared.
        if (sortColumn_ <= LibraryModel::Name && quick_ == QuickFilter::All && text_.isEmpty())
            return;
        beginResetModel();
        sortRows();
        match();
        endResetModel();
    });
    sortRows();
    match();
}

void ShownLibrary::setFilterText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // The sorted order does not depend on the text, so only the matching is run again.
    beginResetModel();
    match();
    endResetModel();
}

void ShownLibrary::setQuickFilter(QuickFilter filter) {
    if (filter == quick_)
        return;
    quick_ = filter;
    beginResetModel();
    match();
    endResetModel();
}

void ShownLibrary::sort(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    beginResetModel();
    sortRows();
    match();
    endResetModel();
}

// Equal keys keep the stored order, whichever way the column is sorted.
void ShownLibrary::sortRows() {
    const int rows = library_->rowCount();
    order_.resize(rows);
    // Starting from 0, 1, 2, ... gives the stored order, which column -1 keeps as it is and the
    // stable sort falls back on for ties.
    std::iota(order_.begin(), order_.end(), 0);
    if (sortColumn_ < 0)
        return;
    // Each key is fetched once here, since the comparison below runs many more times than there
    // are rows.
    QList<QVariant> keys(rows);
    for (int row = 0; row < rows; ++row)
        keys[row] = library_->index(row, sortColumn_).data(LibraryModel::sortRole);
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    std::ranges::stable_sort(order_, [&keys, descending](int left, int right) {
        // Descending swaps the operands instead of reversing the result. With keys B, A, B in rows
        // 0 to 2, it gives 0, 2, 1; a reversal would give 2, 0, 1 and turn the tie around.
        const QVariant& a = keys[descending ? right : left];
        const QVariant& b = keys[descending ? left : right];
        if (a.typeId() == QMetaType::QString)
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    });
}

// A row that matches by both name and tag is listed twice, and tag matches follow name matches.
// The caller only marks rows, so neither matters.
QList<int> ShownLibrary::nameOrTagMatches() const {
    const int rows = library_->rowCount();
    QList<int> matched;
    if (text_.isEmpty()) {
        matched.resize(rows);
        std::iota(matched.begin(), matched.end(), 0);
        return matched;
    }
    const QByteArrayView text = library_->list()->listText();
    qsizetype at = 0;
    int row = 0;
    EntryNameMatcher(text_).matchLines(
        text, at, row, rows, [&matched](int found, QByteArrayView) { matched.append(found); });
    for (const int tagged : library_->taggedRows()) {
        const QStringList& tags = library_->libraryRow(tagged).facts.library.tags;
        if (std::ranges::any_of(tags, [this](const QString& tag) {
                return tag.contains(text_, Qt::CaseInsensitive);
            }))
            matched.append(tagged);
    }
    return matched;
}

bool ShownLibrary::passesQuickFilter(const LibraryRow& row) const {
    switch (quick_) {
    case QuickFilter::All:
        return true;
    case QuickFilter::Favourites:
        return row.facts.library.favourite;
    case QuickFilter::RecentlyPlayed:
        // The validity test is needed because daysTo gives 0 for an invalid date, which would
        // count as played today. A game played 30 days ago passes, one played 31 days ago does
        // not.
        return row.lastPlayed().isValid() &&
               row.lastPlayed().daysTo(QDateTime::currentDateTimeUtc()) <= recentDays;
    case QuickFilter::NeverPlayed:
        return !row.lastPlayed().isValid();
    case QuickFilter::WithProblems:
        return row.checkProblems > 0;
    case QuickFilter::MissingFiles:
        return row.missingFiles;
    }
    return true;
}

// With order_ 2, 0, 1 and row 0 filtered out, rows_ becomes 2, 1 and shownAt_ becomes -1, 1, 0.
// order_ must already match the source's row count, as its entries index the marks.
void ShownLibrary::match() {
    const int rows = library_->rowCount();
    QList<char> wanted(rows, 0);
    for (const int row : nameOrTagMatches())
        wanted[row] = 1;
    rows_.clear();
    for (const int row : std::as_const(order_))
        if (wanted[row] && passesQuickFilter(library_->libraryRow(row)))
            rows_.append(row);
    shownAt_.fill(-1, rows);
    for (int at = 0; at < rows_.size(); ++at)
        shownAt_[rows_[at]] = at;
}

int ShownLibrary::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ShownLibrary::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : LibraryModel::ColumnCount;
}

QModelIndex ShownLibrary::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rows_.size() || column < 0 ||
        column >= LibraryModel::ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex ShownLibrary::parent(const QModelIndex&) const {
    return {};
}

QModelIndex ShownLibrary::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid())
        return {};
    return library_->index(sourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex ShownLibrary::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    // A filtered-out row has position -1, which index() turns into an invalid index.
    return index(rowOf(sourceIndex.row()), sourceIndex.column());
}

} // namespace kelvarin

namespace kelvarin {

// The base class finds the section through row 0, which would lose the column titles when the
// filter leaves no rows. Columns are never reordered, so the section is passed on as it is.
QVariant ShownLibrary::headerData(int section, Qt::Orientation orientation, int role) const {
    return library_->headerData(section, orientation, role);
}

} // namespace kelvarin
