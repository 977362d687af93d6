/*
 * Lists one project's extras with buttons to open, add and remove them, and puts that panel into a
 * dialog of its own. showExtras fills extras_ and the list widget in the same order, so a list row
 * is also an index into extras_, which is how highlighted() finds the entry the buttons act on.
 * Adding and removing go to the library alone; the list is rebuilt when factsChanged names the
 * project shown.
 */
#include "library_window/extras_panel.h"

#include "store/byte_text.h"
#include "store/error.h"
#include "ui/controls.h"
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

// "Manual: MANUAL.PDF", control characters as \xNN; the list shows its
// items' text as it is, never as markup.
QString itemText(const ProjectExtra& extra) {
    return extraKindText(extra.kind) + QStringLiteral(": ") +
           printableText(QFileInfo(extra.path).fileName());
}

QPushButton* panelButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

// xdg-open asks the desktop which program opens the file's type, as its
// file manager would; the path is one argument, never read by a shell.
void openWithDesktop(const QString& path) {
    // The result tells only whether xdg-open itself could be started. An absolute path begins with
    // a slash, so a file named "-x" is not taken for an option.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()}))
        throw Error(QCoreApplication::translate("kelvarin", "The desktop has no program that "
                                                            "opens %1")
                        .arg(printableText(path)));
}

ExtrasPanel::ExtrasPanel(ProjectLibrary* library, FileChooser chooseFile, QWidget* parent)
    : QWidget(parent)
    , library_(library)
    , chooseFile_(std::move(chooseFile))
    , list_(new QListWidget(this)) {
    list_->setObjectName(QLatin1String(ObjectNames::list));
    list_->setAccessibleName(QCoreApplication::translate("kelvarin", "Extras"));
    openButton_ = panelButton(this, ObjectNames::openButton,
                              QCoreApplication::translate("kelvarin", "&Open"));
    auto* addButton = panelButton(this, ObjectNames::addButton,
                                  QCoreApplication::translate("kelvarin", "&Add..."));
    removeButton_ = panelButton(this, ObjectNames::removeButton,
                                QCoreApplication::translate("kelvarin", "&Remove"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    // Exceptions must not leave a slot and pass through Qt, so handlers that can throw, such as
    // onOpen, run inside ui::runGuarded.
    const auto guarded = [](auto handler) { return [handler] { ui::runGuarded(handler); }; };
    connect(openButton_, &QPushButton::clicked, this, guarded([this] { onOpen(); }));
    connect(addButton, &QPushButton::clicked, this, guarded([this] { onAdd(); }));
    connect(removeButton_, &QPushButton::clicked, this, guarded([this] { onRemove(); }));
    connect(list_, &QListWidget::itemActivated, this, guarded([this] { onOpen(); }));
    // Row -1 means no current item, and then neither button has anything to act on.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        openButton_->setEnabled(row >= 0);
        removeButton_->setEnabled(row >= 0);
    });
    // A change to another project is passed over, as a rebuild would move the highlight back to
    // the first row.
    connect(library_, &ProjectLibrary::factsChanged, this, [this](const QString& name) {
        if (name == project_)
            showExtras();
    });
    // project_ is still empty here, so this call only disables Open and Remove.
    showExtras();
}

void ExtrasPanel::showProject(const QString& name) {
    project_ = name;
    showExtras();
}

void ExtrasPanel::showExtras() {
    // An empty name stands for no project; the library is not asked about it.
    extras_ = project_.isEmpty() ? QList<ProjectExtra>() : library_->extras(project_);
    list_->clear();
    for (const ProjectExtra& extra : std::as_const(extras_)) {
        auto* item = new QListWidgetItem(itemText(extra), list_);
        item->setToolTip(ui::plainHint(printableText(extra.path)));
    }
    if (!extras_.isEmpty())
        list_->setCurrentRow(0);
    // Set here as well, because currentRowChanged is not emitted when the row stays at -1, as for
    // a list that was empty before.
    openButton_->setEnabled(!extras_.isEmpty());
    removeButton_->setEnabled(!extras_.isEmpty());
}

// Points into extras_, which the next showExtras replaces; null when no row is current.
const ProjectExtra* ExtrasPanel::highlighted() const {
    const int row = list_->currentRow();
    return row >= 0 && row < extras_.size() ? &extras_[row] : nullptr;
}

void ExtrasPanel::onOpen() {
    if (const ProjectExtra* extra = highlighted())
        openWithDesktop(extra->path);
}

void ExtrasPanel::onAdd() {
    if (project_.isEmpty())
        return;
    // The chooser starts in the folder of the highlighted extra: "/games/a/MANUAL.PDF" gives
    // "/games/a". With none highlighted it gets an empty folder.
    const ProjectExtra* extra = highlighted();
    const std::optional<QString> file =
        chooseFile_(extra ? QFileInfo(extra->path).absolutePath() : QString());
    if (file)
        library_->addExtra(project_, *file);
}

void ExtrasPanel::onRemove() {
    if (const ProjectExtra* extra = highlighted())
        library_->removeExtra(project_, extra->path);
}

ExtrasWindow::ExtrasWindow(ProjectLibrary* library, ExtrasPanel::FileChooser chooseFile,
                           const QString& project, QWidget* parent)
    : ui::ModalForm(parent)
    , panel_(new ExtrasPanel(library, std::move(chooseFile), this)) {
    setObjectName(QLatin1String(windowName));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Extras of %1").arg(project));
    panel_->showProject(project);
    auto* close = new QPushButton(QCoreApplication::translate("kelvarin", "Close"), this);
    bindButton(close, ui::mrCancel);
    setCancelButton(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 20);
}

} // namespace kelvarin
