/*
 * Leads the user through an install on four stacked pages, with one DiscInstall behind them that
 * tells what the discs hold, supplies the installer's command and makes the project. Control
 * enters at lookAt, which fills the emulator list and has lookAgain build that DiscInstall. From
 * there the path runs through runInstaller, showFindings and onCreateClicked to prove; a boot
 * project goes straight to prove, and an import leaves by a signal. An Error thrown in a step
 * wrapped by stepOf ends in fail, which abandons the install and closes the window. What reject
 * does depends on installerRuns_ and on the proof thread.
 */
#include "dialogs/install_dialog.h"

#include "dialogs/name_rules.h"
#include "import/disc_contents.h"
#include "store/error.h"
#include "ui/controls.h"
#include "ui/message_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvarin {

using Names = InstallDialog::ObjectNames;

namespace {

// Hands the same pointer back with its own type, so that a widget is created, named and stored in
// one expression.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label for what the discs or the installer name: never read as markup.
QLabel* plainLabel(const char* name, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The tool tip goes through ui::plainHint because Qt shows a tip that looks like HTML as rich
// text. Without a value the user role holds an invalid QVariant, as for the created files, which
// are not picked.
QListWidgetItem* plainItem(const QString& text, const QVariant& value = {}) {
    auto* item = new QListWidgetItem(text);
    item->setToolTip(ui::plainHint(text));
    item->setData(Qt::UserRole, value);
    return item;
}

// A drive with several paths gives one line: /a/1.iso and /a/2.iso become "/a/1.iso, /a/2.iso".
QString driveText(const ProjectDrive& drive) {
    QStringList paths;
    for (const QByteArray& path : drive.paths)
        paths.append(QFile::decodeName(path));
    return paths.join(QStringLiteral(", "));
}

// The check's result, then whether the target began; a project that boots
// its disc has no target to begin.
QString proofText(const InstallProof& proof, const QString& name, bool boots) {
    // The check gives the first entry and the start the second, so a failed check does not hide
    // whether the target began.
    QStringList lines;
    lines.append(
        proof.check.error.isEmpty()
            ? checkSummaryText(proof.check)
            : QCoreApplication::translate("kelvarin", "Check failed: %1").arg(proof.check.error));
    if (boots)
        lines.append(QCoreApplication::translate("kelvarin", "\"%1\" boots its disc when you play.")
                         .arg(name));
    else if (proof.started())
        lines.append(QCoreApplication::translate(
                         "kelvarin", "DOSBox found the target of \"%1\" on its drive and began it.")
                         .arg(name));
    else
        lines.append(QCoreApplication::translate("kelvarin", "The target did not start: %1")
                         .arg(proof.failure));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The pages go into the stack in the order of the Page enum, since page() and setCurrentIndex()
// use the enum's value as the index: Created is 2, so its page is added third. The Cancel button
// lies below the stack and so serves all four pages.
InstallDialog::InstallDialog(ProjectSession& session, QWidget* parent)
    : QDialog(parent)
    , session_(session) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Install from disc"));
    resize(640, 440);
    auto* layout = new QVBoxLayout(this);
    pages_ = named(new QStackedWidget(this), Names::pages);
    pages_->addWidget(buildDiscsPage());
    pages_->addWidget(buildRunningPage());
    pages_->addWidget(buildCreatedPage());
    pages_->addWidget(buildProofPage());
    layout->addWidget(pages_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton_ = named(new QPushButton(QCoreApplication::translate("kelvarin", "Cancel"), this),
                          Names::cancelButton);
    // Escape and the window's close button reach the virtual reject() too, so these ways of
    // closing share its checks.
    connect(cancelButton_, &QPushButton::clicked, this, &InstallDialog::reject);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
}

// A proof still running is waited for: it uses the install.
InstallDialog::~InstallDialog() {
    // Null until prove() has run. The thread's function calls install_ and writes proofResult_,
    // both members of this object, and Qt aborts the program when a running QThread is destroyed,
    // so the wait must come before the members go.
    if (proving_)
        proving_->wait();
}

QWidget* InstallDialog::buildDiscsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    description_ = plainLabel(Names::description, page);
    layout->addWidget(description_);
    drives_ = named(new QTableWidget(0, 2, page), Names::drives);
    drives_->setHorizontalHeaderLabels({QCoreApplication::translate("kelvarin", "Drive"),
                                        QCoreApplication::translate("kelvarin", "Disc")});
    drives_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    drives_->verticalHeader()->hide();
    drives_->horizontalHeader()->setStretchLastSection(true);
    // A path too long for the column loses its middle, so that its start and its file name stay
    // readable.
    drives_->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(drives_);
    installersTitle_ = new QLabel(
        QCoreApplication::translate("kelvarin", "Installers, the likely one first:"), page);
    layout->addWidget(installersTitle_);
    installers_ = named(new QListWidget(page), Names::installers);
    layout->addWidget(installers_);
    auto* row = new QHBoxLayout;
    row->addWidget(
        new QLabel(QCoreApplication::translate("kelvarin", "Emulator to install with:"), page));
    emulator_ = named(new QComboBox(page), Names::emulator);
    row->addWidget(emulator_, 1);
    installButton_ =
        named(new QPushButton(QCoreApplication::translate("kelvarin", "Install"), page),
              Names::installButton);
    bootButton_ =
        named(new QPushButton(QCoreApplication::translate("kelvarin", "Create boot project"), page),
              Names::bootButton);
    importButton_ =
        named(new QPushButton(QCoreApplication::translate("kelvarin", "Import instead"), page),
              Names::importButton);
    for (QPushButton* button : {installButton_, bootButton_, importButton_})
        row->addWidget(button);
    layout->addLayout(row);
    // These steps are wrapped so that an Error ends in fail() instead of leaving a slot, where Qt
    // does not allow exceptions to escape.
    connect(installButton_, &QPushButton::clicked, this, stepOf(&InstallDialog::onInstallClicked));
    connect(bootButton_, &QPushButton::clicked, this, stepOf(&InstallDialog::onBootClicked));
    connect(importButton_, &QPushButton::clicked, this, &InstallDialog::onImportClicked);
    // Presses the button instead of calling the handler, so a disabled Install button refuses a
    // double click too.
    connect(installers_, &QListWidget::itemDoubleClicked, installButton_, &QPushButton::click);
    // Another emulator needs another DiscInstall, so the discs are looked at afresh and the lists
    // filled again.
    connect(emulator_, &QComboBox::currentIndexChanged, this, stepOf(&InstallDialog::lookAgain));
    return page;
}

QWidget* InstallDialog::buildRunningPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    waiting_ = plainLabel(Names::waiting, page);
    layout->addWidget(waiting_);
    auto* busy = new QProgressBar(page);
    busy->setRange(0, 0); // moves while DOSBox runs
    layout->addWidget(busy);
    layout->addStretch();
    return page;
}

QWidget* InstallDialog::buildCreatedPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        new QLabel(QCoreApplication::translate("kelvarin", "The installer created:"), page));
    created_ = named(new QListWidget(page), Names::created);
    created_->setSelectionMode(QAbstractItemView::NoSelection); // a report, not a choice
    layout->addWidget(created_, 1);
    layout->addWidget(new QLabel(
        QCoreApplication::translate("kelvarin", "Program to start, the likely one first:"), page));
    targets_ = named(new QListWidget(page), Names::targets);
    layout->addWidget(targets_, 1);
    setupProgram_ = plainLabel(Names::setupProgram, page);
    layout->addWidget(setupProgram_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QCoreApplication::translate("kelvarin", "Project name:"), page));
    name_ = named(new QLineEdit(page), Names::name);
    row->addWidget(name_, 1);
    createButton_ =
        named(new QPushButton(QCoreApplication::translate("kelvarin", "Create project"), page),
              Names::createButton);
    row->addWidget(createButton_);
    layout->addLayout(row);
    nameRefusal_ = plainLabel(Names::nameRefusal, page);
    nameRefusal_->setStyleSheet(QStringLiteral("color: #800000"));
    layout->addWidget(nameRefusal_);
    // Each change of the text also decides whether Create is enabled.
    connect(name_, &QLineEdit::textChanged, this, &InstallDialog::showNameRefusal);
    connect(createButton_, &QPushButton::clicked, this, stepOf(&InstallDialog::onCreateClicked));
    return page;
}

QWidget* InstallDialog::buildProofPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    proof_ = named(new QPlainTextEdit(page), Names::proof);
    proof_->setReadOnly(true);
    layout->addWidget(proof_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    playButton_ = named(new QPushButton(QCoreApplication::translate("kelvarin", "Play"), page),
                        Names::playButton);
    row->addWidget(playButton_);
    layout->addLayout(row);
    // accept() hides the window before the signal goes out, so the receiver of playRequested
    // starts with this dialog closed.
    connect(playButton_, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT playRequested();
    });
    return page;
}

InstallDialog::Page InstallDialog::page() const {
    return static_cast<Page>(pages_->currentIndex());
}

void InstallDialog::lookAt(const QStringList& discs) {
    discs_ = discs;
    {
        // Clearing the box and adding its first item change the current index, which would run
        // lookAgain on a half-filled list. The blocker ends with this block, and one look follows
        // once the list is complete.
        const QSignalBlocker filling(emulator_);
        emulator_->clear();
        for (const ProjectSession::EmulatorListing& entry : session_.emulators())
            emulator_->addItem(entry.label(), entry.path);
        emulator_->setEnabled(emulator_->count() > 1);
    }
    // Goes through stepOf like the clicks do; a direct call would let an Error out to the caller
    // of lookAt.
    const std::function<void()> look = stepOf(&InstallDialog::lookAgain);
    look();
}

// Binds a member function to this object as a callable without arguments, which fits a direct call
// as well as a signal, whose arguments Qt then drops. Error is the one type caught; other
// exceptions pass through.
std::function<void()> InstallDialog::stepOf(void (InstallDialog::*step)()) {
    return [this, step] {
        try {
            (this->*step)();
        } catch (const Error& error) {
            fail(error.message());
        }
    };
}

// The install is made for the emulator chosen: it runs the installer and
// becomes the project's.
void InstallDialog::lookAgain() {
    // The new DiscInstall is complete before the old one is released. If its constructor throws,
    // install_ keeps its former value, which is null on the first look; fail() therefore tests the
    // pointer. With no emulator listed, currentData() is invalid and gives an empty path.
    install_ = std::make_unique<DiscInstall>(
        session_.paths(), InstallRequest{discs_, {}, {}, emulator_->currentData().toString()});
    const DiscNature nature = install_->nature();
    // The import reads a configuration file from a folder, not from an image.
    const bool importable =
        nature == DiscNature::HoldsConf && std::ranges::all_of(discs_, [](const QString& disc) {
            // One image rules the import out: two folders pass, a folder and an image do not.
            return discFormatOf(disc) == DiscFormat::Folder;
        });
    // A problem ends the dialog unless an import is still possible; then the page opens so that
    // the user can choose it.
    if (!install_->problem().isEmpty() && !importable) {
        fail(install_->problem());
        return;
    }
    description_->setText(install_->description());
    const ProjectDrives drives = install_->discDrives();
    // Drops rows left from an earlier look. The table owns the cells set below and deletes those
    // they replace.
    drives_->setRowCount(static_cast<int>(drives.size()));
    for (int row = 0; row < drives_->rowCount(); ++row) {
        const QString paths = driveText(drives[row]);
        drives_->setItem(row, 0,
                         new QTableWidgetItem(QStringLiteral("%1:").arg(drives[row].letter)));
        auto* disc = new QTableWidgetItem(paths);
        disc->setToolTip(ui::plainHint(paths));
        drives_->setItem(row, 1, disc);
    }
    installers_->clear();
    // Each row keeps its index into install_->installers(), where onInstallClicked looks it up
    // again. That holds because the rows and install_ are replaced together in this method.
    const QList<DiscProgram> installers = install_->installers();
    for (qsizetype index = 0; index < installers.size(); ++index)
        installers_->addItem(plainItem(installers[index].shown(), int(index)));
    // Preselects the likely installer. In an empty list no item becomes current, and Install is
    // disabled below.
    installers_->setCurrentRow(0);
    // The nature decides what the page offers. BooterFloppy makes boots true and installs false,
    // so the boot button shows and the installer list hides; HoldsConf makes both false and leaves
    // the import, given that the discs are folders.
    const bool boots = nature == DiscNature::BooterFloppy || nature == DiscNature::BootableCd;
    const bool installs = nature == DiscNature::Installers || nature == DiscNature::Collection;
    installersTitle_->setVisible(installs);
    installers_->setVisible(installs);
    installButton_->setVisible(installs);
    installButton_->setEnabled(!installers.isEmpty());
    bootButton_->setVisible(boots);
    importButton_->setVisible(importable);
    pages_->setCurrentIndex(Discs);
}

void InstallDialog::onInstallClicked() {
    const QListWidgetItem* chosen = installers_->currentItem();
    if (!chosen)
        return;
    // The reference passed on stays valid for the whole run even if installers() returns a copy,
    // since a temporary lives until this full expression ends.
    runInstaller(install_->installers().at(chosen->data(Qt::UserRole).toInt()));
}

// DOSBox runs with its window while this window waits in a local event loop
// and stays responsive: Cancel ends DOSBox, and the run returns.
void InstallDialog::runInstaller(const DiscProgram& installer) {
    waiting_->setText(QCoreApplication::translate(
                          "kelvarin", "DOSBox runs %1. Install the game in DOSBox's window; when "
                                      "DOSBox ends, Kelvarin shows what the installer created.")
                          .arg(installer.shown()));
    // Leaving the Discs page also hides the emulator choice, so the user cannot set off lookAgain
    // and replace install_ while the event loop below runs.
    pages_->setCurrentIndex(Running);
    const LaunchCommand command = install_->installerCommand(installer);
    // While this is true, reject() stops the runner instead of closing the window. It is set after
    // the command is built, so an Error from installerCommand() leaves it false.
    installerRuns_ = true;
    const LaunchOutcome outcome = runner_.run(command, [] {});
    installerRuns_ = false;
    // Tested before the outcome, so that a DOSBox the user stopped is not reported as a failed
    // install.
    if (cancelled_) {
        QDialog::reject();
        return;
    }
    const InstallerEnd end = install_->installerEnded(outcome.failureReason, outcome.endReason);
    if (!end.ok()) {
        fail(installerEndText(end, 0));
        return;
    }
    showFindings(install_->findings());
}

void InstallDialog::showFindings(const InstallFindings& findings) {
    if (!findings.problem.isEmpty()) {
        fail(findings.problem);
        return;
    }
    created_->clear();
    for (const QString& file : findings.created)
        created_->addItem(plainItem(file));
    targets_->clear();
    for (const QString& program : findings.programs)
        targets_->addItem(plainItem(program, program));
    // Selected before showNameRefusal() runs, as that method enables Create when a target is
    // current. Without programs there is none, and Create stays disabled.
    targets_->setCurrentRow(0);
    setupProgram_->setText(
        findings.setupProgram.isEmpty()
            ? QString()
            : QCoreApplication::translate("kelvarin", "The installer left the setup program %1.")
                  .arg(findings.setupProgram));
    name_->setText(install_->name());
    // setText() emits textChanged just when the text differs. A name equal to the field's old text
    // would leave the refusal and the button as they were, hence the direct call.
    showNameRefusal();
    pages_->setCurrentIndex(Created);
}

void InstallDialog::showNameRefusal() {
    // Applies the name dialog's rules to the project list as it stands at this moment.
    const QString refusal = nameDialogRefusal(name_->text(), session_.projectList()->entries());
    nameRefusal_->setText(refusal);
    createButton_->setEnabled(refusal.isEmpty() && targets_->currentItem());
}

void InstallDialog::onCreateClicked() {
    const QListWidgetItem* target = targets_->currentItem();
    if (!target)
        return;
    // Set first, since createProject() is given the target alone and returns the name that the
    // proof page shows.
    install_->setName(name_->text());
    prove(install_->createProject(target->data(Qt::UserRole).toString()), false);
}

void InstallDialog::onBootClicked() {
    prove(install_->createBootProject(), true);
}

void InstallDialog::onImportClicked() {
    accept();
    Q_EMIT importRequested(discs_);
}

// The project is listed; its proof runs headless beside the event loop.
void InstallDialog::prove(const QString& name, bool boots) {
    // Sent ahead of the proof, so the listing does not depend on whether the project starts.
    Q_EMIT projectCreated(name);
    proof_->setPlainText(
        QCoreApplication::translate("kelvarin", "Checking \"%1\" and starting it headless ...")
            .arg(name));
    playButton_->setEnabled(false);
    cancelButton_->setText(QCoreApplication::translate("kelvarin", "Close"));
    cancelButton_->setEnabled(false);
    pages_->setCurrentIndex(Proof);
    // From start() until the thread ends, install_ and proofResult_ belong to the worker, without
    // a lock. The result is read in the handler of finished(), which Qt emits after the function
    // has returned.
    proving_.reset(QThread::create([this] { proofResult_ = install_->prove(); }));
    // With this dialog as the context, the handler runs in the dialog's own thread, where widgets
    // may be touched. It is connected before start(), so that a quick proof cannot end unheard.
    connect(proving_.get(), &QThread::finished, this, [this, name, boots] {
        proof_->setPlainText(proofText(proofResult_, name, boots));
        playButton_->setEnabled(true);
        cancelButton_->setEnabled(true);
        playButton_->setFocus();
    });
    proving_->start();
}

// The order of the cases matters. During a proof the call is refused. During an installer run
// nothing is closed here: runInstaller() is still on the stack below, waiting in its event loop,
// and closes the window itself. Otherwise the window closes at once.
void InstallDialog::reject() {
    if (proving_ && proving_->isRunning())
        return; // the project is made; Close follows the proof
    if (installerRuns_) {
        cancelled_ = true;
        runner_.endRuns(); // the run returns and closes the window
        return;
    }
    QDialog::reject();
}

// The install is abandoned before the message is shown. Callers return right after this call, as
// the window is closed by then; QDialog::reject() is named outright to pass by the checks of the
// override.
void InstallDialog::fail(const QString& text) {
    if (install_)
        install_->abandon();
    ui::showMessage({ui::BoxKind::Error, QCoreApplication::translate("kelvarin", "Install"), text},
                    this);
    QDialog::reject();
}

} // namespace kelvarin
