#pragma once
// The project list's view. It reports only what the user does: a click on an
// entry or a drag that moves the highlight, a change of the highlighted entry
// by keyboard, and a double click anywhere in it. Code that sets the
// highlighted entry runs nothing. Once an entry is highlighted the user can
// move the highlight but not remove it.
//
// The rows are laid out in batches, one per return to the event loop, so
// that showing a hundred thousand entries does not stop the window. A scroll
// to a row not laid out yet (a highlight, End) is done when the layout ends.

#include <QListView>
#include <QPersistentModelIndex>

namespace kelvarin {

class ProjectListBox : public QListView {
    Q_OBJECT
public:
    // Rows laid out in one return to the event loop.
    static constexpr int rowsLaidOutPerBatch = 8192;

    explicit ProjectListBox(QWidget* parent = nullptr);

    // The row of the highlighted entry, -1 when there is none.
    int highlightedRow() const;
    // Highlights the entry of `row`, or none for -1; runs no select.
    void highlightRow(int row);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

Q_SIGNALS:
    void userSelected();
    void userDoubleClicked();

protected:
    // End goes to the last entry, laid out or not.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    int currentRow() const { return currentIndex().row(); }

    int rowAtPress_ = -1;
    bool clickReported_ = false;
    // A row to scroll to once it is laid out.
    QPersistentModelIndex pendingScroll_;
    ScrollHint pendingHint_ = EnsureVisible;
};

} // namespace kelvarin
