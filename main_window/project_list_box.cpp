#include "main_window/project_list_box.h"

#include "ui/design_units.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace kelvarin {

namespace {

// Every entry is one line of the design height, as wide as the list: a
// longer name is cut with "..." (its tool tip holds it whole) instead of
// widening the list's content.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {1, ui::dp(16)};
    }
};

} // namespace

ProjectListBox::ProjectListBox(QWidget* parent)
    : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(rowsLaidOutPerBatch);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new EntryDelegate(this));
    connect(this, &QAbstractItemView::clicked, this, [this] {
        clickReported_ = true;
        Q_EMIT userSelected();
    });
}

int ProjectListBox::highlightedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void ProjectListBox::highlightRow(int row) {
    setCurrentIndex(model()->index(row, 0));
    if (row < 0)
        clearSelection();
}

void ProjectListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const bool laidOut = !index.isValid() || visualRect(index).isValid();
    pendingScroll_ = laidOut ? QPersistentModelIndex() : QPersistentModelIndex(index);
    pendingHint_ = hint;
    QListView::scrollTo(index, hint);
}

QModelIndex ProjectListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveEnd)
        return model()->index(model()->rowCount() - 1, 0);
    return QListView::moveCursor(action, modifiers);
}

// Called when a layout ends: the row waited for has its place now.
void ProjectListBox::updateGeometries() {
    QListView::updateGeometries();
    if (pendingScroll_.isValid() && visualRect(pendingScroll_).isValid())
        scrollTo(pendingScroll_, pendingHint_);
}

// Qt selects the row a key moves to by its place, and a row not laid out
// yet has none: it is selected by its index.
void ProjectListBox::keyPressEvent(QKeyEvent* event) {
    const int rowBefore = currentRow();
    QListView::keyPressEvent(event);
    const QModelIndex current = currentIndex();
    if (currentRow() != rowBefore && !visualRect(current).isValid())
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    if (currentRow() != rowBefore)
        Q_EMIT userSelected();
}

void ProjectListBox::mousePressEvent(QMouseEvent* event) {
    rowAtPress_ = currentRow();
    QListView::mousePressEvent(event);
}

// A press on one entry and a release on another moves the highlight without
// Qt's clicked signal; it is a selection all the same.
void ProjectListBox::mouseReleaseEvent(QMouseEvent* event) {
    clickReported_ = false;
    QListView::mouseReleaseEvent(event);
    if (!clickReported_ && event->button() == Qt::LeftButton && currentRow() != rowAtPress_)
        Q_EMIT userSelected();
}

void ProjectListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    rowAtPress_ = currentRow();
    QListView::mouseDoubleClickEvent(event);
    rowAtPress_ = currentRow();
    if (event->button() == Qt::LeftButton)
        Q_EMIT userDoubleClicked();
}

QItemSelectionModel::SelectionFlags ProjectListBox::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate
                                                           : command;
}

} // namespace kelvarin
