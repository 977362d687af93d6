/*
 * Fills a combo box from the session's emulators and hands the user's pick back to the session. A
 * pick from the list goes straight there, while a file from the chooser or a drop is first added
 * and then chosen. The session's two change signals rebuild the box. The constructor does not fill
 * it, so refresh has to run once before the box shows anything.
 */
#include "main_window/emulator_bar.h"

#include "session/project_session.h"
#include "ui/error_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

namespace kelvarin {

namespace {

const QString addEntry = QStringLiteral("Add emulator...");
const QString choiceHint =
    QStringLiteral("The emulator this project runs in; drop an executable here to add it");

// The local file a drop carries, if it carries one.
std::optional<QString> droppedFile(const QMimeData* data) {
    // Two files at once, or a web address, count as no file.
    if (!data || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return std::nullopt;
    return data->urls().front().toLocalFile();
}

} // namespace

EmulatorBar::EmulatorBar(ProjectSession& session, FileChooser chooseFile, UnsavedSettings unsaved,
                         QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , chooseFile_(std::move(chooseFile))
    , unsaved_(std::move(unsaved)) {
    setObjectName(QLatin1String(ObjectNames::bar));
    choice_ = new QComboBox(this);
    choice_->setObjectName(QLatin1String(ObjectNames::choice));
    choice_->setAccessibleName(QStringLiteral("Emulator"));
    choice_->view()->setAccessibleName(QStringLiteral("Emulators"));
    // Without this the box would get no drag events, and the filter installed next would have none
    // to handle.
    choice_->setAcceptDrops(true);
    choice_->installEventFilter(this);
    settingsButton_ = new QPushButton(QStringLiteral("Settings..."), this);
    settingsButton_->setObjectName(QLatin1String(ObjectNames::settingsButton));
    settingsButton_->setToolTip(QStringLiteral("Every setting of the project's emulator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(choice_, 1);
    layout->addWidget(settingsButton_);
    // activated comes only from the user, also when the entry picked is the current one, so
    // setting the index in refresh does not choose an emulator.
    connect(choice_, &QComboBox::activated, this,
            [this](int index) { ui::runGuarded([this, index] { onActivated(index); }); });
    connect(&session_, &ProjectSession::projectEmulatorChanged, this, &EmulatorBar::refresh);
    connect(&session_, &ProjectSession::defaultEmulatorChanged, this, &EmulatorBar::refresh);
}

// Each entry holds the executable's path as its data, empty for the default;
// a choice the list lost is shown all the same.
void EmulatorBar::refresh() {
    // Clearing and refilling move the current index; listeners to the box's signals are spared
    // those steps.
    const QSignalBlocker blocker(choice_);
    choice_->clear();
    for (const EmulatorListing& entry : session_.emulators())
        choice_->addItem(entry.label(), entry.path);
    const QString chosen = session_.projectEmulator();
    if (choice_->findData(chosen) < 0)
        choice_->addItem(chosen + QStringLiteral(" (not in the list)"), chosen);
    // This entry must stay last, since onActivated knows it by position: with three emulators
    // listed it has index 3 of 4.
    choice_->addItem(addEntry);
    choice_->setCurrentIndex(choice_->findData(chosen));
    // The box is narrower than most entries: its hint shows the choice whole.
    choice_->setToolTip(choice_->currentText() + QLatin1Char('\n') + choiceHint);
}

void EmulatorBar::onActivated(int index) {
    if (index == choice_->count() - 1) {
        refresh(); // the box shows the project's choice until a file is chosen
        if (const std::optional<QString> file = chooseFile_())
            add(*file);
        return;
    }
    // The window's unsaved settings go along with the choice, or no value when they equal the
    // saved ones.
    session_.chooseProjectEmulator(choice_->itemData(index).toString(), unsaved_());
}

void EmulatorBar::add(const QString& path) {
    session_.addEmulator(path);
    // The new emulator is expected at the end of the session's list, and its path is taken from
    // there.
    session_.chooseProjectEmulator(session_.emulators().back().path, unsaved_());
}

bool EmulatorBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == choice_ && event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (droppedFile(drag->mimeData()))
            drag->acceptProposedAction();
        // Drag entries and drops on the box end here even when refused, so the combo box's own
        // handling never sees them. A drag not accepted on entry brings no drop.
        return true;
    }
    if (watched == choice_ && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<QString> file = droppedFile(drop->mimeData())) {
            drop->acceptProposedAction();
            ui::runGuarded([this, file] { add(*file); });
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvarin
