/*
 * Carries a set of paths from plan to import in one window. preview starts the job's planning,
 * showPlans takes the plans over and fills the table in steps, verifyPending has the job verify
 * the queued rows, and onImportClicked hands it the ticked ones, with showReport at the end. The
 * steps share plans_, whose index is the table's row number. A changed target or emulator goes
 * into it at once, while a typed name is read from its cell on import.
 */
#include "dialogs/import_preview.h"

#include "store/project_name.h"
#include "ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

// In the order of ImportPreview::Column, since the index is the column. The macro only marks the
// texts; the constructor translates them under the same context.
const char* const columnTitles[ImportPreview::Columns] = {
    QT_TRANSLATE_NOOP("kelvarin", "Import"),
    QT_TRANSLATE_NOOP("kelvarin", "Name"),
    QT_TRANSLATE_NOOP("kelvarin", "From"),
    QT_TRANSLATE_NOOP("kelvarin", "Target"),
    QT_TRANSLATE_NOOP("kelvarin", "Emulator"),
    QT_TRANSLATE_NOOP("kelvarin", "Settings"),
    QT_TRANSLATE_NOOP("kelvarin", "Drives"),
    QT_TRANSLATE_NOOP("kelvarin", "Autoexec lines kept"),
    QT_TRANSLATE_NOOP("kelvarin", "Verified by the emulator"),
    QT_TRANSLATE_NOOP("kelvarin", "Not understood"),
};

// One line per drive, such as "D: a.iso, b.iso (missing)". Drives the plan leaves out are listed
// too, so that markOutsideDrives has something to strike.
QString drivesText(const ImportPlan& plan) {
    QStringList lines;
    for (const ProjectDrive& drive : plan.reading.drives) {
        QStringList paths;
        const QStringList missing = missingPaths(drive, plan.tree);
        for (const QByteArray& path : drive.paths) {
            const QString text = QFile::decodeName(path);
            paths.append(missing.contains(text)
                             ? text + QCoreApplication::translate("kelvarin", " (missing)")
                             : text);
        }
        // One arg call fills the three places in a single pass; chained calls could take a "%1"
        // inside a path for a place to fill.
        lines.append(
            QStringLiteral("%1: %2%3")
                .arg(QString(QLatin1Char(drive.letter)), paths.join(QStringLiteral(", ")),
                     drive.boot ? QCoreApplication::translate("kelvarin", " (boot)") : QString()));
    }
    return lines.join(QLatin1Char('\n'));
}

// The drives cell: drives outside the game folder struck while the plan
// leaves them out, red while it keeps them.
void markOutsideDrives(QTableWidgetItem* item, const ImportPlan& plan) {
    if (plan.outside.isEmpty())
        return;
    QFont font = item->font();
    font.setStrikeOut(plan.leavesOutOutside());
    item->setFont(font);
    item->setForeground(QColor(Qt::red));
}

QString notesText(const ImportPlan& plan) {
    QStringList notes;
    if (!plan.importedAs.isEmpty())
        notes.append(QCoreApplication::translate("kelvarin", "already imported as \"%1\"")
                         .arg(plan.importedAs));
    notes += outsideDriveNotes(plan);
    if (!plan.problem.isEmpty())
        notes.append(QCoreApplication::translate("kelvarin", "Not imported: ") + plan.problem);
    if (plan.hasConf())
        notes.append(QCoreApplication::translate("kelvarin",
                                                 "Files in the order of %1, relative paths from %2")
                         .arg(plan.confOrder, plan.workingDir));
    if (!plan.archive.isEmpty())
        notes.append(QCoreApplication::translate("kelvarin", "Unpacked into %1").arg(plan.folder));
    return (notes + plan.notUnderstood + plan.reading.notUnderstood).join(QLatin1Char('\n'));
}

// A cell chosen from a list (the target, the emulator): its text is the
// choice's label, its value the choice's data. The list lives in the item,
// and a box is made only while the cell is edited, so that a table of many
// rows holds no widget per row.
constexpr int valueRole = Qt::UserRole;
constexpr int labelsRole = Qt::UserRole + 1;
constexpr int valuesRole = Qt::UserRole + 2;

// The two lists run in parallel and must hold at least one entry. For a value not among them
// indexOf gives -1, which the lower bound turns into 0, so the cell shows the first choice.
QTableWidgetItem* choiceItem(const QStringList& labels, const QStringList& values,
                             const QString& value) {
    auto* item = new QTableWidgetItem;
    item->setData(labelsRole, labels);
    item->setData(valuesRole, values);
    const qsizetype chosen = std::max(qsizetype(0), values.indexOf(value));
    item->setText(labels[chosen]);
    item->setData(valueRole, values[chosen]);
    return item;
}

class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A choice is taken as soon as it is made.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QComboBox(parent);
        const QStringList labels = index.data(labelsRole).toStringList();
        const QStringList values = index.data(valuesRole).toStringList();
        for (qsizetype i = 0; i < labels.size(); ++i)
            editor->addItem(labels[i], values[i]);
        // activated comes from the user's choice, not from setEditorData setting the index, so
        // opening the editor writes nothing. commitData makes the view call setModelData;
        // createEditor is const and the signal is not, hence the cast.
        connect(editor, &QComboBox::activated, this,
                [this, editor] { Q_EMIT const_cast<ChoiceDelegate*>(this)->commitData(editor); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(std::max(0, box->findData(index.data(valueRole))));
    }

    // Both writes are reported as changes of the item. At the first the constructor's handler
    // stores the new value in the plan; at the second it finds the values equal and returns.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const auto* box = static_cast<QComboBox*>(editor);
        model->setData(index, box->currentData(), valueRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    }
};

// Items are editable by default, so the flag is taken off. The Name cell is made without this
// function and can be typed in.
QTableWidgetItem* readOnly(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setToolTip(ui::plainHint(text));
    return item;
}

} // namespace

ImportPreview::ImportPreview(ProjectSession& session, QWidget* parent)
    : QDialog(parent)
    , session_(session) {
    setObjectName(QString::fromLatin1(ObjectNames::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Import"));
    resize(900, 420);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, Columns, this);
    table_->setObjectName(QString::fromLatin1(ObjectNames::table));
    QStringList titles;
    for (const char* title : columnTitles)
        titles.append(QCoreApplication::translate("kelvarin", title));
    table_->setHorizontalHeaderLabels(titles);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A long path shows its start and its end; the tool tip holds it whole.
    table_->setWordWrap(true);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table does not take ownership of a column's delegate, so it is made the parent. One
    // delegate serves both columns because the choices are in the items.
    auto* choices = new ChoiceDelegate(table_);
    table_->setItemDelegateForColumn(Target, choices);
    table_->setItemDelegateForColumn(Emulator, choices);
    // Setting a cell's item reports it as changed too: only a changed choice
    // is verified again.
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        ImportPlan& plan = plans_[item->row()];
        // Other columns give null and end here, as does the Verified cell that verifyRows sets
        // below, which is reported to this handler as well. If choiceItem fell back to the first
        // choice, the plan takes over the value the cell shows.
        QString* chosen = item->column() == Target     ? &plan.target
                          : item->column() == Emulator ? &plan.emulator
                                                       : nullptr;
        const QString value = item->data(valueRole).toString();
        if (chosen == nullptr || *chosen == value)
            return;
        *chosen = value;
        verifyRows({item->row()});
    });
    layout->addWidget(table_);
    allowOutside_ = new QCheckBox(
        QCoreApplication::translate("kelvarin", "Allow drives outside the game folder"), this);
    allowOutside_->setObjectName(QString::fromLatin1(ObjectNames::allowOutside));
    allowOutside_->setToolTip(QCoreApplication::translate(
        "kelvarin",
        "An archive's configuration files may mount folders outside the folder it unpacks "
        "into, such as your home folder; they are made only when this is ticked."));
    connect(allowOutside_, &QCheckBox::toggled, this, [this](bool allowed) {
        // plans_ can be longer than the table while rows are still being added. Each plan gets the
        // setting, but only rows already in the table are redrawn: with 70 plans and 32 rows
        // shown, plans 32 to 69 are just updated, and showRow reads them later.
        for (qsizetype row = 0; row < plans_.size(); ++row) {
            plans_[row].allowOutside = allowed;
            if (!plans_[row].outside.isEmpty() && row < table_->rowCount())
                showDrives(static_cast<int>(row));
        }
    });
    layout->addWidget(allowOutside_);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setObjectName(QString::fromLatin1(ObjectNames::status));
    layout->addWidget(status_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QString::fromLatin1(ObjectNames::progress));
    layout->addWidget(progress_);
    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QString::fromLatin1(ObjectNames::report));
    report_->setReadOnly(true);
    report_->hide();
    layout->addWidget(report_);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(made);
        return made;
    };
    workingDirButton_ = button(ObjectNames::workingDirButton,
                               QCoreApplication::translate("kelvarin", "Working directory..."));
    unpackButton_ =
        button(ObjectNames::unpackButton, QCoreApplication::translate("kelvarin", "Unpack to..."));
    buttons->addStretch();
    importButton_ =
        button(ObjectNames::importButton, QCoreApplication::translate("kelvarin", "Import"));
    cancelButton_ =
        button(ObjectNames::cancelButton, QCoreApplication::translate("kelvarin", "Cancel"));
    layout->addLayout(buttons);

    connect(workingDirButton_, &QPushButton::clicked, this, &ImportPreview::chooseWorkingDir);
    connect(unpackButton_, &QPushButton::clicked, this, &ImportPreview::chooseUnpackFolder);
    connect(importButton_, &QPushButton::clicked, this, &ImportPreview::onImportClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ImportPreview::onCancelClicked);
    // Widgets and plans_ must be touched in the window's thread only; with this as the receiver
    // the handlers run there, whichever thread emits.
    connect(&job_, &ImportJob::progressed, this,
            [this](qsizetype done, qsizetype total, const QString& what) {
                progress_->setRange(0, static_cast<int>(total));
                progress_->setValue(static_cast<int>(done));
                status_->setText(what);
            });
    connect(&job_, &ImportJob::planned, this, &ImportPreview::showPlans);
    connect(&job_, &ImportJob::finished, this, &ImportPreview::showReport);
    connect(&job_, &ImportJob::verified, this, &ImportPreview::showVerification);
    connect(&job_, &ImportJob::verifyEnded, this, &ImportPreview::endVerification);
}

void ImportPreview::preview(const QStringList& paths) {
    table_->setRowCount(0);
    report_->hide();
    setWorking(true);
    status_->setText(QCoreApplication::translate("kelvarin", "Looking at %1 ...")
                         .arg(paths.join(QStringLiteral(", "))));
    job_.plan(paths, gamesFolderIn(session_.paths().startDir));
}

// Import also needs plans, so an empty list leaves it disabled. Cancel is left alone because it
// has to stop the running job. The table stays editable, which is why verifyRows can be reached
// during a verification.
void ImportPreview::setWorking(bool working) {
    importButton_->setEnabled(!working && !plans_.isEmpty());
    workingDirButton_->setEnabled(!working);
    unpackButton_->setEnabled(!working);
    progress_->setVisible(working);
}

// Names are made free against the list and the rows above. The rows are
// filled a step at a time, so that a folder of many games keeps the window
// responsive while its table grows.
void ImportPreview::showPlans(const QList<ImportPlan>& plans) {
    plans_ = plans;
    QSet<QString> taken = listedNameKeys(session_.paths());
    emulators_ = session_.emulators();
    chooseImportEmulators(plans_, emulators_, allowOutside_->isChecked(), session_.paths());
    for (ImportPlan& plan : plans_) {
        // A plan that already has a problem keeps it; the check fills only an empty one.
        if (plan.problem.isEmpty())
            plan.problem = newProjectProblem(newProjectOf(plan));
        plan.name = freeNameVariant(
            plan.name, [&](const QString& name) { return taken.contains(projectNameKey(name)); });
        taken.insert(projectNameKey(plan.name));
    }
    table_->setRowCount(0);
    if (!plans_.isEmpty())
        return showRowsFrom(0);
    status_->setText(QStringLiteral("Cancelled."));
    setWorking(false);
}

// The columns as wide as their first rows need, the widest narrowed to one
// width so that all of them fit the table; their cells wrap.
void ImportPreview::fitColumns() {
    table_->resizeColumnsToContents();
    QList<int> widths;
    for (int column = 0; column < Columns; ++column)
        widths << table_->columnWidth(column);
    // Room kept for the scroll bar that more rows bring.
    const int available =
        table_->viewport()->width() - table_->verticalScrollBar()->sizeHint().width();
    const auto totalUpTo = [&widths](int cap) {
        int total = 0;
        for (const int width : std::as_const(widths))
            total += std::min(width, cap);
        return total;
    };
    // Halves the range from 0 to the widest column to find the largest limit that fits. For widths
    // 50, 200 and 400 with 450 available, 200 gives 450 and fits, 300 gives 550, 250 gives 500,
    // and the search closes in on 200. If everything fits already, the limit ends at the widest
    // column and nothing is narrowed.
    int low = 0;
    int high = *std::max_element(widths.begin(), widths.end());
    while (low < high) {
        // Rounded up so that cap is above low: with low 7 and high 8, rounding down would try 7
        // again and again and the loop would not end.
        const int cap = (low + high + 1) / 2;
        if (totalUpTo(cap) <= available)
            low = cap;
        else
            high = cap - 1;
    }
    for (int column = 0; column < Columns; ++column)
        table_->setColumnWidth(column, std::min(widths[column], low));
}

// With 70 plans the calls fill rows 0 to 31, 32 to 63 and 64 to 69. Only the last gets past the
// early return to enable the buttons and ask for verification.
void ImportPreview::showRowsFrom(int first) {
    const int end = std::min(static_cast<int>(plans_.size()), first + rowsPerStep);
    table_->setRowCount(end);
    for (int row = first; row < end; ++row)
        showRow(row);
    // The first rows give the columns their widths; measuring every row
    // would cost each step more than the last.
    if (first == 0)
        fitColumns();
    if (end < plans_.size()) {
        progress_->setRange(0, static_cast<int>(plans_.size()));
        progress_->setValue(end);
        // A zero timer lets waiting events be handled before the next step. Tied to this, it is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this, end] { showRowsFrom(end); });
        return;
    }
    status_->setText(QCoreApplication::translate(
                         "kelvarin", "%1 found. Import creates the ticked ones as new projects.")
                         .arg(plans_.size()));
    // Comes before verifyRows, which may start the job and set the window working again; the other
    // way round the buttons would be enabled during the verification.
    setWorking(false);
    QList<int> rows;
    for (int row = 0; row < plans_.size(); ++row)
        rows << row;
    verifyRows(rows);
}

// The rows are verified once the job is free; a row changed while it is
// verified is verified again after.
void ImportPreview::verifyRows(const QList<int>& rows) {
    // A row already waiting is not queued twice. While a verification runs, new rows only wait,
    // and endVerification starts them.
    for (const int row : rows)
        if (needsVerification(plans_[row]) && !verifyQueue_.contains(row)) {
            verifyQueue_ << row;
            table_->setItem(row, Verified,
                            readOnly(QCoreApplication::translate("kelvarin", "waiting")));
        }
    if (!job_.isRunning())
        verifyPending();
}

void ImportPreview::verifyPending() {
    if (verifyQueue_.isEmpty())
        return;
    QList<ImportPlan> plans;
    QList<VerifySetup> setups;
    // Both lists are as long as plans_, with a blank plan for a row that is not queued, so that
    // the index showVerification gets back is the row number. With four rows and row 2 queued,
    // places 0, 1 and 3 hold blank plans.
    for (int row = 0; row < plans_.size(); ++row) {
        plans << (verifyQueue_.contains(row) ? plans_[row] : ImportPlan());
        setups << verifySetup(plans_[row], emulators_, session_.paths());
    }
    // Emptied before the job starts, so that a row changed during the run can enter the queue
    // again.
    verifyQueue_.clear();
    verifying_ = true;
    setWorking(true);
    status_->setText(QCoreApplication::translate(
        "kelvarin", "Verifying with the emulator: it runs each configuration file and its "
                    "project once, headless."));
    job_.verify(plans, setups);
}

void ImportPreview::showVerification(qsizetype index, const ImportPlan& plan,
                                     const ImportVerification& verification) {
    const int row = static_cast<int>(index);
    // The plan that comes back replaces the row's, so the Settings cell is made anew from it.
    plans_[row] = plan;
    table_->setItem(row, Settings, readOnly(changedSettings(plan).join(QLatin1Char('\n'))));
    const QString text =
        !verification.verified()
            ? QCoreApplication::translate("kelvarin", "not verified: %1").arg(verification.failure)
        : verification.differences.isEmpty()
            ? QCoreApplication::translate("kelvarin", "the emulator applies the same to both")
            : QCoreApplication::translate("kelvarin", "differs from the original:\n%1")
                  .arg(verification.differences.join(QLatin1Char('\n')));
    table_->setItem(row, Verified, readOnly(text));
    // Only differences untick the row: a verification that failed leaves the tick as it was, and
    // the user can tick a differing row again.
    if (!verification.differences.isEmpty())
        table_->item(row, Tick)->setCheckState(Qt::Unchecked);
    table_->resizeRowToContents(row);
}

void ImportPreview::endVerification(bool cancelled) {
    verifying_ = false;
    // showRow does not fill the Verified cell, so a row that was never queued may have no item
    // there. A cell still showing "waiting" got no result before the cancel; the others keep
    // theirs.
    if (cancelled)
        for (int row = 0; row < table_->rowCount(); ++row)
            if (const QTableWidgetItem* item = table_->item(row, Verified);
                item != nullptr &&
                item->text() == QCoreApplication::translate("kelvarin", "waiting"))
                table_->setItem(
                    row, Verified,
                    readOnly(QCoreApplication::translate("kelvarin", "not verified: cancelled")));
    // Rows queued during the run go straight into another one, with the buttons still disabled.
    // After a cancel the queue is dropped, or its rows would start with the next verification.
    if (!verifyQueue_.isEmpty() && !cancelled)
        return verifyPending();
    verifyQueue_.clear();
    setWorking(false);
    status_->setText(
        cancelled ? QCoreApplication::translate("kelvarin",
                                                "Verification cancelled; nothing was written.")
                  : QCoreApplication::translate(
                        "kelvarin", "Verified. Import creates the ticked ones as new projects."));
}

void ImportPreview::showRow(int row) {
    const ImportPlan& plan = plans_[row];
    auto* tick = new QTableWidgetItem;
    // A row with a problem gets no flags, so it cannot be ticked and confirmedPlans passes over
    // it. One imported before starts unticked but can be ticked.
    tick->setFlags(plan.problem.isEmpty() ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                          : Qt::NoItemFlags);
    tick->setCheckState(plan.problem.isEmpty() && plan.importedAs.isEmpty() ? Qt::Checked
                                                                            : Qt::Unchecked);
    table_->setItem(row, Tick, tick);
    table_->setItem(row, Name, new QTableWidgetItem(plan.name));
    table_->setItem(row, Source, readOnly(plan.source));
    QStringList targets = {QString()};
    // A target that is not among the programs gets its own entry, or choiceItem would fall back to
    // "(none)". With target SETUP.BAT and the one program GAME.EXE the values are empty, SETUP.BAT
    // and GAME.EXE, and SETUP.BAT is chosen.
    if (!plan.target.isEmpty() && !plan.programs.contains(plan.target))
        targets.append(plan.target);
    targets += plan.programs;
    QStringList targetLabels = targets;
    targetLabels.front() = QCoreApplication::translate("kelvarin", "(none)");
    table_->setItem(row, Target, choiceItem(targetLabels, targets, plan.target));
    QStringList emulators;
    QStringList emulatorLabels;
    for (const EmulatorListing& entry : std::as_const(emulators_)) {
        emulators.append(entry.path);
        emulatorLabels.append(entry.label());
    }
    auto* emulator = choiceItem(emulatorLabels, emulators, plan.emulator);
    if (plan.hasConf())
        emulator->setToolTip(QCoreApplication::translate("kelvarin", "Written for %1")
                                 .arg(emulatorName(plan.reading.emulator)));
    table_->setItem(row, Emulator, emulator);
    table_->setItem(row, Settings, readOnly(changedSettings(plan).join(QLatin1Char('\n'))));
    showDrives(row);
    table_->resizeRowToContents(row);
}

// The cells that change when drives outside the game folder are allowed.
void ImportPreview::showDrives(int row) {
    const ImportPlan& plan = plans_[row];
    auto* drives = readOnly(drivesText(plan));
    markOutsideDrives(drives, plan);
    table_->setItem(row, Drives, drives);
    table_->setItem(row, Autoexec,
                    readOnly(QString::fromLocal8Bit(importedReading(plan).autoexec.join('\n'))));
    table_->setItem(row, Notes, readOnly(notesText(plan)));
}

void ImportPreview::chooseWorkingDir() {
    const int row = table_->currentRow();
    if (row < 0 || !plans_[row].hasConf())
        return;
    const QString folder = QFileDialog::getExistingDirectory(
        this,
        QCoreApplication::translate("kelvarin", "Working directory of the configuration files"),
        plans_[row].workingDir);
    if (folder.isEmpty())
        return;
    // showRow leaves the Verified cell alone, so verifyRows has to follow to replace a result that
    // belonged to the old folder.
    changeWorkingDir(plans_[row], folder);
    showRow(row);
    verifyRows({row});
}

void ImportPreview::chooseUnpackFolder() {
    const int row = table_->currentRow();
    if (row < 0 || plans_[row].archive.isEmpty())
        return;
    // A save dialog accepts a name that does not exist yet; getExistingDirectory would only give a
    // folder that is already there.
    const QString folder = QFileDialog::getSaveFileName(
        this, QCoreApplication::translate("kelvarin", "Folder to unpack into (a new one)"),
        plans_[row].folder);
    if (folder.isEmpty())
        return;
    // The name and the drive setting are put back after changeUnpackFolder, so that the row keeps
    // its name and follows the check box whatever the call leaves in the plan.
    const QString name = plans_[row].name;
    changeUnpackFolder(plans_[row], folder);
    plans_[row].name = name;
    plans_[row].allowOutside = allowOutside_->isChecked();
    showRow(row);
}

// Takes the names from the cells, since typing there does not change plans_, and works on copies.
// A row with a bad or empty name is still returned, with the reason in problem, so that the job
// receives it with the others.
QList<ImportPlan> ImportPreview::confirmedPlans() const {
    QList<ImportPlan> confirmed;
    for (int row = 0; row < table_->rowCount(); ++row) {
        if (table_->item(row, Tick)->checkState() != Qt::Checked)
            continue;
        ImportPlan plan = plans_[row];
        plan.name = table_->item(row, Name)->text();
        if (const QString problem = projectNameProblem(plan.name);
            !problem.isEmpty() || plan.name.isEmpty())
            plan.problem =
                problem.isEmpty()
                    ? QCoreApplication::translate("kelvarin", "The name must not be empty.")
                    : problem;
        confirmed.append(plan);
    }
    return confirmed;
}

void ImportPreview::onImportClicked() {
    const QList<ImportPlan> confirmed = confirmedPlans();
    if (confirmed.isEmpty())
        return;
    setWorking(true);
    importButton_->setEnabled(false);
    job_.run(session_.paths(), confirmed);
}

void ImportPreview::onCancelClicked() {
    // Running work is stopped and the window stays open; when idle the window closes. verifying_
    // extends the first case until endVerification has been called.
    if (job_.isRunning() || verifying_)
        job_.cancel();
    else
        reject();
}

void ImportPreview::showReport(const ImportOutcome& outcome) {
    setWorking(false);
    // setWorking(false) has just enabled Import, as plans_ still holds the imported rows.
    // Disabling it here keeps another click from creating them a second time.
    importButton_->setEnabled(false);
    QStringList lines;
    if (outcome.cancelled)
        lines.append(QCoreApplication::translate("kelvarin", "Cancelled: no project was created."));
    // sources runs parallel to created: entry i names what project i was made from.
    for (qsizetype i = 0; i < outcome.created.size(); ++i)
        lines.append(QCoreApplication::translate("kelvarin", "Created \"%1\" from %2")
                         .arg(outcome.created[i], outcome.sources[i]));
    lines += outcome.notes;
    for (const QString& skipped : outcome.skipped)
        lines.append(QCoreApplication::translate("kelvarin", "Skipped %1").arg(skipped));
    report_->setPlainText(lines.join(QLatin1Char('\n')));
    report_->show();
    status_->setText(QCoreApplication::translate("kelvarin", "%1 created, %2 skipped.")
                         .arg(outcome.created.size())
                         .arg(outcome.skipped.size()));
    cancelButton_->setText(QCoreApplication::translate("kelvarin", "Close"));
    // With nothing created, neither the session nor the signal's receivers are told. Otherwise the
    // session is told first, before a receiver can act on the new names.
    if (!outcome.created.isEmpty()) {
        session_.showImported(outcome.created);
        Q_EMIT projectsCreated(outcome.created);
    }
}

} // namespace kelvarin
