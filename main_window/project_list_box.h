#pragma once
// The project list. It reports only what the user does: a click on an entry
// or a drag that moves the highlight, a change of the highlighted entry by
// keyboard, and a double click anywhere in it. Code that sets the highlighted
// entry runs nothing. Once an entry is highlighted the user can move the
// highlight but not remove it.

#include <QListWidget>

namespace kelvarin {

// An entry of the list: its bytes as the list file holds them, under
// bytesRole, and its text and height made from them when asked for. A list of
// a hundred thousand entries holds nothing else per entry.
class ProjectEntryItem : public QListWidgetItem {
public:
    static constexpr int bytesRole = Qt::UserRole;

    explicit ProjectEntryItem(QByteArray bytes);
    QVariant data(int role) const override;

private:
    QByteArray bytes_;
};

class ProjectListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ProjectListBox(QWidget* parent = nullptr);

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
    int rowAtPress_ = -1;
    bool clickReported_ = false;
};

} // namespace kelvarin
