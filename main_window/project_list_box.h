#pragma once
// The project list. It reports only what the user does: a click on an entry,
// a change of the highlighted entry by keyboard, and a double click anywhere
// in it. Code that sets the highlighted entry runs nothing.

#include <QListWidget>

namespace kelvarin {

class ProjectListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ProjectListBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void userSelected();
    void userDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace kelvarin
