#pragma once
// The project list's view. It reports only what the user does: a click on an
// entry or a drag that moves the highlight, a change of the highlighted entry
// by keyboard, and a double click anywhere in it. Code that sets the
// highlighted entry runs nothing. Once an entry is highlighted the user can
// move the highlight but not remove it.

#include <QListView>

namespace kelvarin {

class ProjectListBox : public QListView {
    Q_OBJECT
public:
    explicit ProjectListBox(QWidget* parent = nullptr);

    // The row of the highlighted entry, -1 when there is none.
    int highlightedRow() const;
    // Highlights the entry of `row`, or none for -1; runs no select.
    void highlightRow(int row);

Q_SIGNALS:
    void userSelected();
    void userDoubleClicked();

protected:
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
};

} // namespace kelvarin
