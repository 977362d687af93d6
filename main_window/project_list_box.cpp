#include "main_window/project_list_box.h"

#include "ui/design_units.h"

#include <QMouseEvent>

namespace kelvarin {

ProjectEntryItem::ProjectEntryItem(QByteArray bytes)
    : bytes_(std::move(bytes)) {}

QVariant ProjectEntryItem::data(int role) const {
    if (QVariant set = QListWidgetItem::data(role); set.isValid())
        return set;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromLocal8Bit(bytes_);
    case bytesRole:
        return bytes_;
    case Qt::SizeHintRole:
        return QSize(0, ui::dp(16));
    default:
        return {};
    }
}

ProjectListBox::ProjectListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::clicked, this, [this] {
        clickReported_ = true;
        Q_EMIT userSelected();
    });
}

void ProjectListBox::keyPressEvent(QKeyEvent* event) {
    const int rowBefore = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != rowBefore)
        Q_EMIT userSelected();
}

void ProjectListBox::mousePressEvent(QMouseEvent* event) {
    rowAtPress_ = currentRow();
    QListWidget::mousePressEvent(event);
}

// A press on one entry and a release on another moves the highlight without
// Qt's clicked signal; it is a selection all the same.
void ProjectListBox::mouseReleaseEvent(QMouseEvent* event) {
    clickReported_ = false;
    QListWidget::mouseReleaseEvent(event);
    if (!clickReported_ && event->button() == Qt::LeftButton && currentRow() != rowAtPress_)
        Q_EMIT userSelected();
}

void ProjectListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    rowAtPress_ = currentRow();
    QListWidget::mouseDoubleClickEvent(event);
    rowAtPress_ = currentRow();
    if (event->button() == Qt::LeftButton)
        Q_EMIT userDoubleClicked();
}

QItemSelectionModel::SelectionFlags ProjectListBox::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    return command.testFlag(QItemSelectionModel::Deselect) ? QItemSelectionModel::NoUpdate
                                                           : command;
}

} // namespace kelvarin
