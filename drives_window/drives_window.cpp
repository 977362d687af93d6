/*
 * Edits a project's list of drives: adds them from pickers or dropped files, orders and removes
 * them, and changes the fields of the highlighted one. drives_ holds the state and list_ mirrors
 * it row for row; adding, moving or removing changes drives_ first and then calls showList, which
 * rebuilds the rows and sets the highlight. The fields work both ways: showEditors copies the
 * highlighted drive into them, takeEdits copies them back on a change, and showing_ keeps the
 * first from setting off the second.
 */
#include "drives_window/drives_window.h"

#include "ui/design_units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace kelvarin {

using Names = DrivesWindow::ObjectNames;

namespace {

// Pairs a kind with its caption. The caption is only marked for translation in the table and is
// translated where it is shown, since the table is a compile-time constant.
struct KindCaption {
    DriveKind kind;
    const char* caption;
};

// In the kind box's order.
constexpr std::array<KindCaption, 5> kindCaptions{{
    {DriveKind::Folder, QT_TRANSLATE_NOOP("kelvarin", "Folder")},
    {DriveKind::CdromFolder, QT_TRANSLATE_NOOP("kelvarin", "CD-ROM folder")},
    {DriveKind::CdromImages, QT_TRANSLATE_NOOP("kelvarin", "CD-ROM images")},
    {DriveKind::FloppyImage, QT_TRANSLATE_NOOP("kelvarin", "Floppy image")},
    {DriveKind::HardDiskImage, QT_TRANSLATE_NOOP("kelvarin", "Hard-disk image")},
}};

// Gives the position in kindCaptions, which is also the index in the kind box; takeEdits goes the
// opposite way through the same table. A kind not listed there gives 0, the folder.
int kindIndex(DriveKind kind) {
    for (std::size_t i = 0; i < kindCaptions.size(); ++i)
        if (kindCaptions[i].kind == kind)
            return int(i);
    return 0;
}

// The largest floppy DOSBox knows (2.88 MB): a larger image is a hard disk.
constexpr qint64 largestFloppy = 2949120;

// The kind of drive an image is, by its name and size.
DriveKind imageKind(const QString& path) {
    // The suffix is the part after the last dot, in lower case, so "GAME.ISO" counts as "iso".
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("iso") || suffix == QLatin1String("cue") ||
        suffix == QLatin1String("bin") || suffix == QLatin1String("ccd"))
        return DriveKind::CdromImages;
    // The size decides only where the suffix has not: an .img file of 2949120 bytes is still a
    // floppy, one byte more makes it a hard disk. A file that does not exist has size 0 and passes
    // for a floppy unless its suffix says otherwise.
    if (suffix == QLatin1String("vhd") || suffix == QLatin1String("hdd") ||
        QFileInfo(path).size() > largestFloppy)
        return DriveKind::HardDiskImage;
    return DriveKind::FloppyImage;
}

bool isTaken(const ProjectDrives& drives, char letter) {
    return std::any_of(drives.begin(), drives.end(),
                       [letter](const ProjectDrive& drive) { return drive.letter == letter; });
}

bool isCdrom(DriveKind kind) {
    return kind == DriveKind::CdromImages || kind == DriveKind::CdromFolder;
}

// Floppies from A:, CD-ROM drives from D: and after the last CD-ROM drive
// (their letters must be neighbours; C: is where a target's folder is
// mounted), others from C:; the first letter not taken.
char freeLetter(const ProjectDrives& drives, DriveKind kind) {
    char letter = kind == DriveKind::FloppyImage ? 'A' : isCdrom(kind) ? 'D' : 'C';
    // Moves a new CD-ROM drive past the highest one present, even over a gap: with CD-ROM drives
    // at D: and F: the search starts at G:, though E: is free. For other kinds the loop changes
    // nothing.
    for (const ProjectDrive& drive : drives)
        if (isCdrom(kind) && isCdrom(drive.kind))
            letter = std::max<char>(letter, static_cast<char>(drive.letter + 1));
    while (letter < 'Z' && isTaken(drives, letter))
        ++letter;
    return letter;
}

ProjectDrive newDrive(const ProjectDrives& drives, DriveKind kind, const QString& path) {
    ProjectDrive drive;
    drive.kind = kind;
    drive.letter = freeLetter(drives, kind);
    // Paths are kept as bytes in the file system's encoding. Whatever shows or checks them has to
    // go back through QFile::decodeName.
    drive.paths = {QFile::encodeName(path)};
    return drive;
}

// Looks at the disk on each call, so the answer can change between two redraws of the list.
bool isMissing(const QByteArray& path) {
    return !QFileInfo::exists(QFile::decodeName(path));
}

} // namespace

// One missing path among several is enough; a drive without paths misses none.
bool driveMissesPath(const ProjectDrive& drive) {
    return std::any_of(drive.paths.begin(), drive.paths.end(), isMissing);
}

QString driveRowText(const ProjectDrive& drive) {
    QStringList paths;
    for (const QByteArray& path : drive.paths)
        paths << QFile::decodeName(path) +
                     (isMissing(path) ? QCoreApplication::translate("kelvarin", " (missing)")
                                      : QString());
    // All three values go into a single arg() call, so a "%1" inside a file name stays as it is
    // instead of being replaced by a later call. A row reads, for example, "D:  CD-ROM images
    // /cd/a.iso, /cd/b.iso (missing)".
    QString text =
        QStringLiteral("%1:  %2  %3")
            .arg(QString(QLatin1Char(drive.letter)),
                 QCoreApplication::translate(
                     "kelvarin", kindCaptions[std::size_t(kindIndex(drive.kind))].caption),
                 paths.join(QStringLiteral(", ")));
    if (drive.boot)
        text += QCoreApplication::translate("kelvarin", "  (boots)");
    return text;
}

DrivesWindow::DrivesWindow(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Drives"));
    setFont(ui::windowFont());
    setMinimumWidth(ui::dp(600));
    setAcceptDrops(true);
    // Has to come before the bindings and connections below, which use the controls it creates.
    buildLayout();

    const std::pair<QPushButton*, void (DrivesWindow::*)()> buttons[] = {
        {addFolderButton_, &DrivesWindow::onAddFolderClicked},
        {addImageButton_, &DrivesWindow::onAddImageClicked},
        {addDiscButton_, &DrivesWindow::onAddDiscClicked},
        {upButton_, &DrivesWindow::onUpClicked},
        {downButton_, &DrivesWindow::onDownClicked},
        {removeButton_, &DrivesWindow::onRemoveClicked}};
    // The lambda copies `action`, because it is called long after the loop variable is gone.
    for (const auto& [button, action] : buttons)
        bindButton(button, ui::mrNone, [this, action] { (this->*action)(); });
    bindButton(okButton_, ui::mrOk);
    bindButton(cancelButton_, ui::mrCancel);
    setDefaultButton(okButton_);
    setCancelButton(cancelButton_);
    setFirstFocus(list_);

    // currentIndexChanged and toggled also fire when showEditors sets the boxes, which is why
    // takeEdits checks showing_. textEdited fires only for the user's typing, not for setText.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { showEditors(); });
    connect(letterBox_, &QComboBox::currentIndexChanged, this, [this] { takeEdits(); });
    connect(kindBox_, &QComboBox::currentIndexChanged, this, [this] { takeEdits(); });
    connect(bootBox_, &QCheckBox::toggled, this, [this] { takeEdits(); });
    connect(labelEdit_, &QLineEdit::textEdited, this, [this] { takeEdits(); });
    connect(geometryEdit_, &QLineEdit::textEdited, this, [this] { takeEdits(); });
}

// Built with layouts: the window takes the size its controls need in the
// screen's font, and can be enlarged; the list takes the room.
void DrivesWindow::buildLayout() {
    // Returns the widget with its own type, so that a control can be created, named and assigned
    // in one expression.
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    // Expects a caption and a hint marked with QT_TRANSLATE_NOOP; the translation itself happens
    // in here.
    const auto button = [&named](const char* name, const char* caption, const char* hint) {
        auto* widget =
            named(new QPushButton(QCoreApplication::translate("kelvarin", caption)), name);
        widget->setToolTip(QCoreApplication::translate("kelvarin", hint));
        widget->setAutoDefault(true);
        return widget;
    };
    list_ = named(new QListWidget, Names::list);
    list_->setToolTip(QCoreApplication::translate("kelvarin", "Drop files or folders here"));
    addFolderButton_ = button(Names::addFolderButton, QT_TRANSLATE_NOOP("kelvarin", "Add folder"),
                              QT_TRANSLATE_NOOP("kelvarin", "A folder as a drive"));
    addImageButton_ =
        button(Names::addImageButton, QT_TRANSLATE_NOOP("kelvarin", "Add image"),
               QT_TRANSLATE_NOOP("kelvarin", "A CD, floppy or hard-disk image as a drive"));
    addDiscButton_ =
        button(Names::addDiscButton, QT_TRANSLATE_NOOP("kelvarin", "Add disc"),
               QT_TRANSLATE_NOOP(
                   "kelvarin", "Another image for the highlighted drive, swapped in with Ctrl+F4"));
    upButton_ = button(Names::upButton, QT_TRANSLATE_NOOP("kelvarin", "Up"),
                       QT_TRANSLATE_NOOP("kelvarin", "Mount the drive earlier"));
    downButton_ = button(Names::downButton, QT_TRANSLATE_NOOP("kelvarin", "Down"),
                         QT_TRANSLATE_NOOP("kelvarin", "Mount the drive later"));
    removeButton_ = button(Names::removeButton, QT_TRANSLATE_NOOP("kelvarin", "Remove"),
                           QT_TRANSLATE_NOOP("kelvarin", "Remove the drive"));

    letterBox_ = named(new QComboBox, Names::letterBox);
    // One entry per letter without gaps, so index and letter convert by adding or subtracting 'A':
    // D: is index 3. showEditors and takeEdits both count on it.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        letterBox_->addItem(QStringLiteral("%1:").arg(QLatin1Char(letter)));
    kindBox_ = named(new QComboBox, Names::kindBox);
    for (const KindCaption& kind : kindCaptions)
        kindBox_->addItem(QCoreApplication::translate("kelvarin", kind.caption));
    bootBox_ =
        named(new QCheckBox(QCoreApplication::translate("kelvarin", "Boot from these images")),
              Names::bootBox);
    bootBox_->setToolTip(QCoreApplication::translate(
        "kelvarin", "Floppy A: or hard disk C: only; nothing runs after the boot"));
    labelEdit_ = named(new QLineEdit, Names::labelEdit);
    labelEdit_->setPlaceholderText(QCoreApplication::translate("kelvarin", "Label (folders only)"));
    geometryEdit_ = named(new QLineEdit, Names::geometryEdit);
    geometryEdit_->setPlaceholderText(QStringLiteral("bytes,sectors,heads,cylinders"));
    geometryEdit_->setToolTip(QCoreApplication::translate(
        "kelvarin", "The geometry of a hard-disk image without a partition table"));
    okButton_ = named(new QPushButton(QStringLiteral("OK")), Names::okButton);
    cancelButton_ = named(new QPushButton(QCoreApplication::translate("kelvarin", "Cancel")),
                          Names::cancelButton);

    auto* listButtons = new QHBoxLayout;
    for (QWidget* widget :
         {addFolderButton_, addImageButton_, addDiscButton_, upButton_, downButton_, removeButton_})
        listButtons->addWidget(widget);
    auto* editors = new QGridLayout;
    editors->addWidget(letterBox_, 0, 0);
    editors->addWidget(kindBox_, 0, 1);
    editors->addWidget(bootBox_, 0, 2);
    editors->addWidget(labelEdit_, 1, 0, 1, 2);
    editors->addWidget(geometryEdit_, 1, 2);
    editors->setColumnStretch(1, 1);
    editors->setColumnStretch(2, 1);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(okButton_);
    closing->addWidget(cancelButton_);
    closing->addStretch();

    // The controls were created without a parent. They become children of the window, and are
    // deleted with it, once their layouts are joined to this one.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(listButtons);
    layout->addLayout(editors);
    layout->addSpacing(ui::dp(8));
    layout->addLayout(closing);
    // No drive is there yet, so this disables the fields and the buttons that need a highlighted
    // drive.
    showEditors();
}

void DrivesWindow::setDrives(const ProjectDrives& drives) {
    // The window works on its own copy; the caller's list is not changed by the edits.
    drives_ = drives;
    showList(drives_.isEmpty() ? -1 : 0);
}

int DrivesWindow::row() const {
    return list_->currentRow();
}

void DrivesWindow::onAddFolderClicked() {
    // An empty result from the picker adds nothing and leaves the highlight where it was.
    if (const std::optional<QString> folder = pickers_.chooseFolder())
        addDrive(newDrive(drives_, DriveKind::Folder, *folder));
}

void DrivesWindow::onAddImageClicked() {
    if (const std::optional<QString> file = pickers_.chooseFile(QString()))
        addDrive(newDrive(drives_, imageKind(*file), *file));
}

void DrivesWindow::onAddDiscClicked() {
    const int current = row();
    if (current < 0)
        return;
    if (const std::optional<QString> file = pickers_.chooseFile(QString())) {
        // The image joins the drive's other paths at the end. The drive keeps its kind, whatever
        // the suffix of the chosen file.
        drives_[current].paths.append(QFile::encodeName(*file));
        showList(current);
    }
}

void DrivesWindow::onUpClicked() {
    const int current = row();
    // Stops at the first row and also when no row is highlighted (-1). The highlight moves along
    // with the drive, so repeated presses carry it further up.
    if (current > 0) {
        drives_.swapItemsAt(current, current - 1);
        showList(current - 1);
    }
}

void DrivesWindow::onDownClicked() {
    const int current = row();
    if (current >= 0 && current + 1 < drives_.size()) {
        drives_.swapItemsAt(current, current + 1);
        showList(current + 1);
    }
}

void DrivesWindow::onRemoveClicked() {
    const int current = row();
    if (current < 0)
        return;
    drives_.removeAt(current);
    // Highlights the drive that moved into the gap, or the new last one. Removing row 2 of three
    // gives min(2, 1) = 1; removing the only drive gives min(0, -1) = -1, no highlight.
    showList(std::min(current, int(drives_.size()) - 1));
}

// CD and floppy images dropped together are the discs of one drive, in the
// order dropped.
void DrivesWindow::addPaths(const QStringList& paths) {
    qsizetype joinable = -1; // the drive this drop made for the images before
    for (const QString& path : paths) {
        const DriveKind kind = QFileInfo(path).isDir() ? DriveKind::Folder : imageKind(path);
        const bool swaps = kind == DriveKind::CdromImages || kind == DriveKind::FloppyImage;
        // Only neighbours of the same kind are joined. Dropping a.iso, b.iso, a folder and c.iso
        // makes three drives: the first two images together, the folder, then c.iso alone. As
        // joinable starts at -1, a drive that was there before the drop never receives a path.
        if (swaps && joinable >= 0 && drives_[joinable].kind == kind) {
            drives_[joinable].paths.append(QFile::encodeName(path));
            showList(int(joinable));
            continue;
        }
        addDrive(newDrive(drives_, kind, path));
        // Relies on addDrive appending at the end. A folder or hard-disk image sets -1, so the
        // next image starts a drive of its own.
        joinable = swaps ? drives_.size() - 1 : -1;
    }
}

void DrivesWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt delivers no drop. Only the presence of URLs is tested here;
    // dropEvent sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DrivesWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    addPaths(paths);
    event->acceptProposedAction();
}

void DrivesWindow::addDrive(ProjectDrive drive) {
    drives_.append(std::move(drive));
    showList(int(drives_.size()) - 1);
}

// Rows with a path that is not there are shown in red.
void DrivesWindow::showList(int current) {
    list_->clear();
    for (const ProjectDrive& drive : drives_) {
        auto* item = new QListWidgetItem(driveRowText(drive), list_);
        if (driveMissesPath(drive))
            item->setForeground(Qt::red);
    }
    list_->setCurrentRow(current);
    // Called explicitly because setCurrentRow sends no signal when the row stays the same, as with
    // -1 in an emptied list.
    showEditors();
}

void DrivesWindow::showEditors() {
    const int current = row();
    // The upper bound matters as well as -1, since this also runs on signals from list_ and must
    // not index past the end of drives_.
    const bool chosen = current >= 0 && current < drives_.size();
    for (QWidget* editor :
         std::initializer_list<QWidget*>{letterBox_, kindBox_, bootBox_, labelEdit_, geometryEdit_,
                                         addDiscButton_, upButton_, downButton_, removeButton_})
        editor->setEnabled(chosen);
    if (!chosen)
        return;
    // Setting the letter box can already emit a change. Without the flag takeEdits would then
    // write the kind, label and geometry still shown for the previous drive into this one.
    showing_ = true;
    const ProjectDrive& drive = drives_[current];
    letterBox_->setCurrentIndex(drive.letter - 'A');
    kindBox_->setCurrentIndex(kindIndex(drive.kind));
    bootBox_->setChecked(drive.boot);
    labelEdit_->setText(QString::fromLocal8Bit(drive.label));
    geometryEdit_->setText(QString::fromLatin1(drive.geometry));
    showing_ = false;
}

void DrivesWindow::takeEdits() {
    const int current = row();
    if (showing_ || current < 0 || current >= drives_.size())
        return;
    // All five fields are written back whichever one changed. The conversions of label and
    // geometry must therefore match those in showEditors, or changing the letter could alter the
    // label.
    ProjectDrive& drive = drives_[current];
    drive.letter = static_cast<char>('A' + letterBox_->currentIndex());
    drive.kind = kindCaptions[std::size_t(kindBox_->currentIndex())].kind;
    drive.boot = bootBox_->isChecked();
    drive.label = labelEdit_->text().toLocal8Bit();
    drive.geometry = geometryEdit_->text().toLatin1();
    // Only this row's text is replaced. A full showList would run showEditors, whose setText moves
    // the cursor to the end of the field while the user is typing.
    list_->item(current)->setText(driveRowText(drive));
}

} // namespace kelvarin
