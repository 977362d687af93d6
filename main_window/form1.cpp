/*
 * Connects the main window's controls to their handlers, loads the start-up state on the first
 * activation and moves a project's settings between the store and the controls. FormActivate sets
 * `paths_` before its loads, because store() builds a new ProjectStore from it at each call.
 * Saving reads the values back from the controls and `DosboxPath`. CheckBox3 and CheckBox10 write
 * to the store when toggled, so a load that changes them runs their handlers too;
 * `settingFromCode_` and `handlerError_` carry a handler's error back to that load.
 */
#include "main_window/form1.h"

#include "dialogs/about_box.h"
#include "main_window/file_pickers.h"
#include "main_window/mask_edit.h"
#include "main_window/project_list_box.h"
#include "ui/error_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>

namespace kelvarin {

namespace {

const QString defaultProject = QStringLiteral("default");

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , pickers_(std::make_unique<DialogFilePickers>(this)) {
    setObjectName(QStringLiteral("Form1"));
    // Creates the controls whose pointers connectHandlers uses, so it has to run first.
    buildLayout();
    connectHandlers();
}

// Defined here because destroying `pickers_` needs the complete FilePickers type, which the header
// only declares.
TForm1::~TForm1() = default;

// Stores plain pointers. They have to be set before a handler that opens one of these windows
// runs, since the handlers dereference them.
void TForm1::setCompanions(const Companions& companions) {
    companions_ = companions;
}

void TForm1::setFilePickers(std::unique_ptr<FilePickers> pickers) {
    pickers_ = std::move(pickers);
}

void TForm1::connectHandlers() {
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { ui::runGuarded([this, handler] { (this->*handler)(); }); };
    };
    const std::pair<QPushButton*, void (TForm1::*)()> buttons[] = {
        {BitBtn1, &TForm1::BitBtn1Click},   {BitBtn3, &TForm1::BitBtn3Click},
        {BitBtn4, &TForm1::BitBtn4Click},   {BitBtn5, &TForm1::BitBtn5Click},
        {BitBtn7, &TForm1::BitBtn7Click},   {BitBtn8, &TForm1::BitBtn8Click},
        {BitBtn9, &TForm1::BitBtn9Click},   {BitBtn10, &TForm1::BitBtn10Click},
        {BitBtn11, &TForm1::BitBtn11Click}, {BitBtn12, &TForm1::BitBtn12Click}};
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, guarded(handler));
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

    // toggled fires exactly when the ticked state changes, by hand or by code.
    connect(CheckBox10, &QCheckBox::toggled, this,
            [this] { runCheckBoxHandler(&TForm1::CheckBox10Click); });
    connect(CheckBox3, &QCheckBox::toggled, this,
            [this] { runCheckBoxHandler(&TForm1::CheckBox3Click); });

    // ListBox1 is declared as a plain QListWidget; the cast holds because buildLayout creates a
    // ProjectListBox for it.
    auto* list = static_cast<ProjectListBox*>(ListBox1);
    connect(list, &ProjectListBox::userSelected, this, guarded(&TForm1::ListBox1Click));
    connect(list, &ProjectListBox::userDoubleClicked, this, guarded(&TForm1::ListBox1DblClick));
    // A QLabel has no clicked signal, so eventFilter watches Panel13 for the release of the left
    // button.
    Panel13->installEventFilter(this);
}

// Qt sends WindowActivate again after every modal window and every switch
// back from another program; the start-up load belongs to the first only.
bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_ && isVisible()) {
        // Set before the load, so that an activation arriving while FormActivate still runs does
        // not start it a second time.
        activated_ = true;
        BitBtn1->setFocus(Qt::ActiveWindowFocusReason);
        ui::runGuarded([this] { FormActivate(); });
    }
    return handled;
}

// Buttons and check boxes let Enter and letters pass up to the window; the
// focused button has already taken Enter itself.
void TForm1::keyPressEvent(QKeyEvent* event) {
    // Shift and the keypad modifier are not tested, so Shift+Enter and Enter on the numeric keypad
    // count as plain.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        BitBtn1->click();
        return;
    }
    // L is the mnemonic in BitBtn2's caption; here it works without Alt, but only while a button
    // or check box has the focus. Elsewhere the key goes on to the base class.
    const bool onButton = qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr;
    if (plain && event->key() == Qt::Key_L && onButton) {
        BitBtn2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel13 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ui::runGuarded([this] { Panel13Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::setStatusText(const QString& text) {
    statusMessage_->setText(text);
}

QString TForm1::statusText() const {
    return statusMessage_->text();
}

void TForm1::FormActivate() {
    paths_ = StorePaths::fromStartDir(QDir::toNativeSeparators(QDir::currentPath()));
    ListBox1->clear();
    for (const QByteArray& entry : store().loadProjectList())
        addListEntry(entry);
    LoadProfileSettings(defaultProject);
    LoadDosboxLocation();
    // Ticking CheckBox3 runs CheckBox3Click, which writes the flag under CurrentName, so the name
    // must be in place before LoadLanguageChoice runs.
    CurrentName = defaultProject;
    LoadLanguageChoice(CurrentName, LanguageLoad::TickOnly);
    highlightRow(0);
}

void TForm1::Panel13Click() {
    companions_.aboutBox->showModal();
}

// --- Moving a project's settings between the store and the controls ---

void TForm1::LoadProfileSettings(const QString& name) {
    showSettings(store().loadSettings(name));
}

void TForm1::LoadLanguageChoice(const QString& name, LanguageLoad form) {
    const ProjectStore projects = store();
    // When the flag is off, TickOnly leaves the box and the button's caption as they are;
    // TickOrClear resets both.
    if (projects.readLanguageFlag(name)) {
        setCheckedFromCode(CheckBox3, true);
        BitBtn7->setText(projects.readLanguageFile(name));
    } else if (form == LanguageLoad::TickOrClear) {
        setCheckedFromCode(CheckBox3, false);
        BitBtn7->setText(QStringLiteral("File"));
    }
}

void TForm1::LoadDosboxLocation() {
    const ProjectStore projects = store();
    setCheckedFromCode(CheckBox10, projects.readUseChosenDosbox());
    // With the box unticked the stored path is not read, and DosboxPath keeps its earlier value.
    if (CheckBox10->isChecked())
        DosboxPath = projects.readDosboxPath();
}

void TForm1::LoadTarget(const QString& name) {
    Panel11->setText(store().readTarget(name));
}

void TForm1::SaveProfile(const QString& name) {
    store().saveProfile(name, shownProfile());
}

// The counterpart of shownSettings: a field added to one needs its line in the other, or it is
// lost between load and save. These boxes have no toggled handler, so plain setChecked is enough.
void TForm1::showSettings(const ProfileSettings& settings) {
    MaskEdit2->setText(settings.cycles);
    MaskEdit3->setText(settings.sbBase);
    MaskEdit4->setText(settings.sbIrq);
    MaskEdit5->setText(settings.sbDma);
    MaskEdit6->setText(settings.sbHdma);
    CheckBox5->setChecked(settings.sbEnabled);
    CheckBox6->setChecked(settings.sbAdlib);
    CheckBox7->setChecked(settings.sbCms);
    CheckBox8->setChecked(settings.speakerSinewave);
    CheckBox9->setChecked(settings.speakerTandy);
    MaskEdit7->setText(settings.emsSize);
    MaskEdit8->setText(settings.xmsSize);
    CheckBox1->setChecked(settings.fullscreen);
    CheckBox4->setChecked(settings.autolock);
    MaskEdit1->setText(settings.sensitivity);
}

ProfileSettings TForm1::shownSettings() const {
    ProfileSettings settings;
    settings.cycles = MaskEdit2->text();
    settings.sbBase = MaskEdit3->text();
    settings.sbIrq = MaskEdit4->text();
    settings.sbDma = MaskEdit5->text();
    settings.sbHdma = MaskEdit6->text();
    settings.sbEnabled = CheckBox5->isChecked();
    settings.sbAdlib = CheckBox6->isChecked();
    settings.sbCms = CheckBox7->isChecked();
    settings.speakerSinewave = CheckBox8->isChecked();
    settings.speakerTandy = CheckBox9->isChecked();
    settings.emsSize = MaskEdit7->text();
    settings.xmsSize = MaskEdit8->text();
    settings.fullscreen = CheckBox1->isChecked();
    settings.autolock = CheckBox4->isChecked();
    settings.sensitivity = MaskEdit1->text();
    return settings;
}

// BitBtn7's caption and Panel11's text serve as the storage for the language file and the target,
// so whatever they show is what gets saved, including the caption "File" when no language file has
// been set.
ProfileSnapshot TForm1::shownProfile() const {
    return {shownSettings(), CheckBox3->isChecked(), BitBtn7->text(), Panel11->text(), DosboxPath};
}

// --- The two flag boxes ---

void TForm1::setCheckedFromCode(QCheckBox* box, bool checked) {
    {
        const QScopedValueRollback fromCode(settingFromCode_, true);
        box->setChecked(checked);
    }
    // The exchange empties the member before raising, so the next box set from code does not raise
    // the same error again.
    if (handlerError_)
        std::rethrow_exception(std::exchange(handlerError_, nullptr));
}

// Run by a load, the handler's error must end that load, so it is kept and
// raised once the box's signal has returned; run by the user's click, the
// handler is guarded like any other.
void TForm1::runCheckBoxHandler(void (TForm1::*handler)()) {
    if (!settingFromCode_) {
        ui::runGuarded([this, handler] { (this->*handler)(); });
        return;
    }
    // An exception must not unwind through Qt's signal delivery, which lies between this handler
    // and setCheckedFromCode.
    try {
        (this->*handler)();
    } catch (...) {
        handlerError_ = std::current_exception();
    }
}

// The button is switched before the write, so it matches the tick even if the write throws. The
// flag is stored without a project name, unlike the one in CheckBox3Click.
void TForm1::CheckBox10Click() {
    const bool ticked = CheckBox10->isChecked();
    BitBtn12->setEnabled(ticked);
    store().writeUseChosenDosbox(ticked);
}

void TForm1::CheckBox3Click() {
    const bool ticked = CheckBox3->isChecked();
    BitBtn7->setEnabled(ticked);
    store().writeLanguageFlag(CurrentName, ticked);
}

} // namespace kelvarin
