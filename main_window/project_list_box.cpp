#include "main_window/project_list_box.h"

#include <QMouseEvent>

namespace kelvarin {

ProjectListBox::ProjectListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::clicked, this, &ProjectListBox::userSelected);
}

void ProjectListBox::keyPressEvent(QKeyEvent* event) {
    const int rowBefore = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != rowBefore)
        Q_EMIT userSelected();
}

void ProjectListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT userDoubleClicked();
}

} // namespace kelvarin
