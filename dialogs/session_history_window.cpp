/*
 * Shows a project's recorded sessions as a tree and asks by a signal for the files of one record
 * to be restored; it touches no files itself. showRecords turns each record into a heading with
 * its lines beneath, and keeps the record's number, the file paths and whether the version can be
 * restored in item roles. showRestoreState and requestRestore read these back, both climbing from
 * the current item to its heading, so a highlighted file counts for its record.
 */
#include "dialogs/session_history_window.h"

#include "session/session_recorder.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvarin {

using Names = SessionHistoryWindow::ObjectNames;

namespace {

// The record number on a heading item, the path on a file's item.
constexpr int numberRole = Qt::UserRole;
constexpr int pathRole = Qt::UserRole + 1;
constexpr int keptRole = Qt::UserRole + 2; // on a heading: its version can be restored

} // namespace

SessionHistoryWindow::SessionHistoryWindow(const QString& projectName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Sessions of %1").arg(projectName));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QLatin1String(Names::tree));
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    status_ = new QLabel(this);
    status_->setObjectName(QLatin1String(Names::status));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    restore_ = new QPushButton(QCoreApplication::translate("kelvarin", "Restore..."), this);
    restore_->setObjectName(QLatin1String(Names::restoreButton));
    restore_->setToolTip(QCoreApplication::translate(
        "kelvarin", "Brings back the project's files as they were after the highlighted "
                    "record (only the ticked ones when any is ticked); the files it replaces "
                    "are kept first, as a record that undoes it"));
    auto* close = new QPushButton(QCoreApplication::translate("kelvarin", "Close"), this);
    close->setObjectName(QLatin1String(Names::closeButton));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(720, 480);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore_, &QPushButton::clicked, this, &SessionHistoryWindow::requestRestore);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &SessionHistoryWindow::showRestoreState);
}

void SessionHistoryWindow::showRecords(const QList<SessionRecord>& records) {
    tree_->clear();
    // Walks the list backwards, so that its last record stands on top.
    for (auto record = records.crbegin(); record != records.crend(); ++record) {
        const QStringList lines = recordLines(*record);
        auto* heading = new QTreeWidgetItem(tree_, {lines.front()});
        heading->setData(0, numberRole, record->number);
        heading->setData(0, pathRole, QVariant());
        heading->setData(0, keptRole, record->versionKept);
        if (!record->versionKept)
            heading->setForeground(0, tree_->palette().brush(QPalette::Disabled, QPalette::Text));
        for (qsizetype i = 0; i < record->files.size() && record->kind != RecordKind::FirstState;
             ++i) {
            const RecordedFile& file = record->files[i];
            auto* item = new QTreeWidgetItem(heading, {lines[i + 1].trimmed()});
            item->setData(0, pathRole, filePath(record->places[file.place], file.path));
            if (record->versionKept)
                item->setCheckState(0, Qt::Unchecked);
        }
        for (qsizetype i = record->kind == RecordKind::FirstState ? 1 : record->files.size() + 1;
             i < lines.size(); ++i)
            new QTreeWidgetItem(heading, {lines[i].trimmed()});
    }
    // With no records topLevelItem(0) is null and no item is current. The button is then set
    // directly, as currentItemChanged is not emitted when the current item stays the same.
    tree_->setCurrentItem(tree_->topLevelItem(0));
    showRestoreState();
}

void SessionHistoryWindow::showStatus(const QString& text) {
    status_->setText(text);
}

void SessionHistoryWindow::showRestoreState() {
    QTreeWidgetItem* item = tree_->currentItem();
    while (item && item->parent())
        item = item->parent();
    restore_->setEnabled(item && item->data(0, keptRole).toBool());
}

void SessionHistoryWindow::requestRestore() {
    QTreeWidgetItem* heading = tree_->currentItem();
    while (heading && heading->parent())
        heading = heading->parent();
    // Tests the same role that enables the button, so a call without a restorable heading emits
    // nothing.
    if (!heading || !heading->data(0, keptRole).toBool())
        return;
    // A line without a check box reads as Qt::Unchecked and stays out. If nothing is ticked the
    // list goes out empty, which asks for the whole record.
    QList<QByteArray> files;
    for (int i = 0; i < heading->childCount(); ++i)
        if (heading->child(i)->checkState(0) == Qt::Checked)
            files << heading->child(i)->data(0, pathRole).toByteArray();
    Q_EMIT restoreRequested(heading->data(0, numberRole).toInt(), files);
}

} // namespace kelvarin
