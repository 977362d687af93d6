// The main window's controls: places and sizes in design units, captions,
// hints, looks, and the keyboard's tab order.
#include "main_window/main_window.h"

#include "main_window/setting_controls.h"

#include "main_window/emulator_bar.h"
#include "main_window/mask_edit.h"
#include "main_window/project_list_box.h"
#include "ui/controls.h"
#include "ui/design_units.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvarin {

using namespace ui;
using Names = MainWindow::ObjectNames;

namespace {

// The window's client area and its two bottom bars, in design units.
constexpr int clientWidth = 812;
// The bars take 53 and 25 of these 577 units, which leaves 499 for the scrolled content. The
// groups reach down to 497 (dos starts at 408 and is 89 high), so 2 units are spare. The menu bar
// is not part of this height; buildLayout adds it when it sizes the window.
constexpr int clientHeight = 577;
constexpr int bottomBarHeight = 53;
constexpr int statusBarHeight = 25;
// The places in the button bar of the two controls a wider window moves.
constexpr QRect emulatorBarPlace{396, 12, 196, 27};
// Close ends at 753, 59 units short of the 812 wide bar. fitButtonBar keeps that distance, so it
// needs the same constant that the button was built with.
constexpr QRect closeButtonPlace{600, 9, 153, 33};

// The places stay constants in design units and are converted at each use. Compare or add them to
// widget geometry only after this conversion.
QRect pixels(const QRect& design) {
    return ui::dpRect(design.x(), design.y(), design.width(), design.height());
}

// The pickers' captions.
const Look pickerLook{olive, true, true};

// How a control follows a window larger than its design size: the list
// takes the extra width and height, what lies right of it or below it moves.
enum GrowthFlags : unsigned { wider = 1, taller = 2, right = 4, down = 8 };
// Widgets are named rather than pointed to because the table is a compile-time constant, while the
// widgets exist only once buildContent has run; registerGrowth looks them up.
struct GrowthRule {
    const char* objectName;
    unsigned how;
};
// A widget inside a group needs its own rule only when it changes within that group. The groups
// right of the list carry their children along and need one rule each, while the project group
// stretches, so its parts are listed singly. The commands bar takes its children down with it, and
// they have only width left to gain. What is not listed keeps its place in its parent.
constexpr GrowthRule growthRules[] = {
    {Names::projectGroup, wider | taller},
    {Names::activeProjectPanel, wider},
    {Names::projectTitle, wider},
    {Names::filterEdit, wider},
    {Names::matchCount, right},
    {Names::projectList, wider | taller},
    {Names::projectButtonsBevel, down},
    {Names::newButton, down},
    {Names::saveButton, down},
    {Names::deleteButton, down},
    {Names::cancelButton, down},
    {Names::targetGroup, right},
    {Names::languageGroup, right},
    {Names::sdlGroup, right},
    {Names::autoexecGroup, right},
    {Names::cpuGroup, right},
    {Names::soundBlasterGroup, right},
    {Names::speakerGroup, right},
    {Names::dosGroup, right},
    {Names::separator, wider | down},
    {Names::commandsBar, wider | down},
    {Names::commandsBevel, wider},
    {Names::commandsEdit, wider},
};

// The member pointer serves as the key: the search compares it with each entry's text field. The
// result is dereferenced without a check for the end, so the field must be in settingTable.
const SettingEntry& settingOf(QString EmulatorSettings::*field) {
    return *std::ranges::find(settingTable, field, &SettingEntry::text);
}

// The same lookup for flags. The type of the member pointer picks the overload, which lets the
// generic lambda in setTabOrder call settingOf for both kinds of setting.
const SettingEntry& settingOf(bool EmulatorSettings::*field) {
    return *std::ranges::find(settingTable, field, &SettingEntry::flag);
}

// The index comes from the distance to the table's first entry, so `setting` must refer to an
// element of settingTable itself; a copy of an entry would give a meaningless result. Both control
// arrays of the window are indexed by it.
std::size_t settingIndex(const SettingEntry& setting) {
    return static_cast<std::size_t>(&setting - settingTable.data());
}

// settingEdits is the constant table of masks and object names, not the member settingEdits_,
// which holds the finished controls. A text setting needs an entry here as well as in
// settingTable, since neither lookup handles a missing one.
const SettingEditControl& editOf(QString EmulatorSettings::*field) {
    return *std::ranges::find(settingEdits, field, &SettingEditControl::field);
}

// The counterpart for check boxes, with the same demand: each field given to addSettingBox must
// have an entry in settingBoxes.
const SettingBoxControl& boxOf(bool EmulatorSettings::*field) {
    return *std::ranges::find(settingBoxes, field, &SettingBoxControl::field);
}

} // namespace

// The order matters. registerGrowth needs the finished content, buildMenuBar needs the buttons of
// the content and of the button bar, and setTabOrder needs every control in place under this
// window, because Qt chains only widgets that share a window.
void MainWindow::buildLayout() {
    setFont(ui::windowFont());
    QPalette background = palette();
    // Paints the bare window in the colour of button faces, so that the area between the groups
    // does not stand out from them.
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    // The groups keep their places; a window smaller than them scrolls. The
    // content fills the view and scrolls only once a group would be cut: the
    // window manager may give the window a pixel less than it asked for.
    auto* scrollArea = new QScrollArea;
    scrollArea->setObjectName(QLatin1String(Names::scrollArea));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The content follows the view's size but never goes below the minimum set in buildContent.
    // Above that minimum growToContent hands out the surplus; below it the scroll bars appear.
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(buildContent());
    // Must follow buildContent and come before anything stretches the widgets, since the geometry
    // found now is kept as the design place.
    registerGrowth();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the scroll area has a stretch factor and both bars have a fixed height, so extra window
    // height goes to the content.
    layout->addWidget(scrollArea, 1);
    layout->addWidget(buildButtonBar());
    layout->addWidget(buildStatusBar());
    QMenuBar* menuBar = buildMenuBar(); // binds the buttons made above
    layout->setMenuBar(menuBar);
    buttonBar_->installEventFilter(this);

    setTabOrder();
    setWindowTitle(QStringLiteral("Kelvarin"));
    // The menu bar sits inside the window's own area, so its height is added; otherwise it would
    // take its room from the content and force scrolling.
    resize(ui::dp(clientWidth), ui::dp(clientHeight) + menuBar->height());
    move(ui::dp(169), ui::dp(60));
}

// Everything above the button bar and the status bar. It needs the room its
// groups take, which is a little less than the window's design size leaves
// above the bars.
QWidget* MainWindow::buildContent() {
    auto* content = new QWidget;
    content_ = content;
    content->setObjectName(QLatin1String(Names::content));
    buildProjectGroup(content);
    buildTargetGroup(content);
    buildLanguageGroup(content);
    buildSdlGroup(content);
    buildAutoexecGroup(content);
    buildCpuGroup(content);
    buildSoundBlasterGroup(content);
    buildSpeakerGroup(content);
    buildDosGroup(content);
    buildCommandsBar(content);
    // childrenRect covers the direct children that are not hidden, so a group hidden before this
    // point would not count. QRect::right() is the last column inside the rectangle, hence the +
    // 1: the right column starts at 632 and is 177 wide, so at one pixel per unit right() is 808
    // and the width needed is 809.
    const QRect groups = content->childrenRect();
    content->setMinimumSize(groups.right() + 1, groups.bottom() + 1);
    return content;
}

void MainWindow::buildProjectGroup(QWidget* content) {
    QFrame* panel = group(content, Names::projectGroup, {0, 0, 169, 437});
    // A QLabel has no clicked signal, so the link cannot be connected like the buttons; the hand
    // cursor shows that it reacts to the mouse.
    infoLink_ = displayPanel(panel, Names::infoLink, "Info", {64, 8, 49, 17}, {teal, false, true});
    infoLink_->setCursor(Qt::PointingHandCursor);
    bevel(panel, Names::chosenDosboxBevel, {8, 32, 153, 50});
    chosenDosboxBox_ =
        checkBox(panel, Names::chosenDosboxBox, "Dir from DOSBOX",
                 "Enable/Disable Dosbox.exe from another directory", {16, 40, 137, 17});
    dosboxButton_ = commandButton(panel, Names::dosboxButton, {40, 60, 89, 17}, {{}, true});
    // Starts with the same default name as activeProject_, so the panel and the stored whole text
    // agree before the first project is shown.
    activeProjectPanel_ = displayPanel(panel, Names::activeProjectPanel, defaultProjectName,
                                       {16, 88, 137, 41}, {teal, true, false, 17});
    activeProjectPanel_->setToolTip(QStringLiteral("active project"));
    groupTitle(panel, Names::projectTitle, "Project", {8, 136, 145, 16});
    filterEdit_ = place(new QLineEdit(panel), Names::filterEdit, {6, 152, 112, 24});
    filterEdit_->setPlaceholderText(QStringLiteral("Find"));
    filterEdit_->setAccessibleName(QStringLiteral("Find a project"));
    filterEdit_->setToolTip(QStringLiteral("Shows the projects whose name contains this text "
                                           "(Ctrl+F; Escape clears it)"));
    setLook(filterEdit_, {});
    // Its right edge, 120 + 40 = 160, is also that of the list, 6 + 154. The growth rules move the
    // count by the width the list gains, so the two edges stay in line.
    matchCount_ = label(panel, Names::matchCount, "", {120, 156, 40, 16}, Qt::AlignRight);
    matchCount_->setToolTip(QStringLiteral("projects shown"));
    // The list ends at 289, 7 units above the bevel of the buttons. It grows by the same height as
    // the bevel and the buttons move down, so this gap holds at any window size.
    projectList_ = place(new ProjectListBox(panel), Names::projectList, {6, 178, 154, 111});
    projectList_->setAccessibleName(QStringLiteral("Project"));
    projectList_->setToolTip(QStringLiteral("With doubleclick you can start DOSBOX"));
    bevel(panel, Names::projectButtonsBevel, {8, 296, 153, 129});
    newButton_ = commandButton(panel, Names::newButton, {16, 303, 137, 25}, {maroon});
    saveButton_ = commandButton(panel, Names::saveButton, {16, 332, 137, 25}, {maroon});
    deleteButton_ = commandButton(panel, Names::deleteButton, {16, 362, 137, 25}, {maroon});
    cancelButton_ = commandButton(panel, Names::cancelButton, {16, 392, 137, 25}, {maroon});
}

// The content has three columns with gaps of 3 units: 0 to 169, 172 to 629 and 632 to 809. A group
// made wider than its column would run into the next one, as no layout keeps them apart.
void MainWindow::buildTargetGroup(QWidget* content) {
    QFrame* panel = group(content, Names::targetGroup, {172, 0, 457, 149});
    groupTitle(panel, Names::targetTitle, "File/Directory", {16, 8, 425, 16});
    targetFileButton_ =
        commandButton(panel, Names::targetFileButton, {16, 32, 425, 25}, pickerLook);
    targetFolderButton_ =
        commandButton(panel, Names::targetFolderButton, {16, 60, 425, 25}, pickerLook);
    // Centred and clipped at both sides when the path is wider than the panel.
    targetPanel_ = displayPanel(panel, Names::targetPanel, "", {16, 104, 425, 33}, {purple, true});
    targetPanel_->setFrameStyle(QFrame::Box | QFrame::Raised); // raised outside, lowered inside
    showTarget(QString());                                     // its hint
}

void MainWindow::buildLanguageGroup(QWidget* content) {
    QFrame* panel = group(content, Names::languageGroup, {172, 152, 457, 141});
    groupTitle(panel, Names::languageTitle, "config/language", {16, 8, 425, 16});
    configBox_ = checkBox(panel, Names::configBox, "config", "", {16, 24, 97, 17}, {olive});
    configBox_->setEnabled(false);
    // Made with button() and a caption of its own because no command stands behind it, unlike the
    // buttons from commandButton(), whose texts come from the command table.
    configFileButton_ =
        button(panel, Names::configFileButton, "File", "", {16, 48, 425, 25}, {navy, true});
    configFileButton_->setEnabled(false);
    languageBox_ = checkBox(panel, Names::languageBox, "language", "enable/disable language",
                            {16, 80, 97, 17}, {olive});
    languageFileButton_ =
        commandButton(panel, Names::languageFileButton, {16, 104, 425, 25}, {navy, true});
}

void MainWindow::buildSdlGroup(QWidget* content) {
    QFrame* panel = group(content, Names::sdlGroup, {172, 296, 457, 77});
    groupTitle(panel, Names::sdlTitle, "SDL", {16, 8, 425, 16});
    addSettingBox(panel, &EmulatorSettings::fullscreen, "Fullscreen", {16, 40, 97, 17});
    addSettingBox(panel, &EmulatorSettings::autolock, "autolock", {128, 40, 97, 17});
    // The label is an argument of the call, so it exists before the edit does, and addSettingEdit
    // can make the edit its buddy.
    addSettingEdit(panel, &EmulatorSettings::sensitivity, {344, 35, 97, 24},
                   fieldLabel(panel, Names::sensitivityLabel, "Sensivity", {224, 40, 105, 16}));
}

void MainWindow::buildAutoexecGroup(QWidget* content) {
    QFrame* panel = group(content, Names::autoexecGroup, {172, 376, 457, 61});
    groupTitle(panel, Names::autoexecTitle, "Autoexec.bat", {16, 8, 425, 16});
    autoexecButton_ = commandButton(panel, Names::autoexecButton, {16, 30, 425, 25}, pickerLook);
}

void MainWindow::buildCpuGroup(QWidget* content) {
    QFrame* panel = group(content, Names::cpuGroup, {632, 4, 177, 81});
    groupTitle(panel, Names::cpuTitle, "CPU", {8, 8, 161, 16});
    addSettingEdit(panel, &EmulatorSettings::cycles, {72, 32, 89, 24},
                   fieldLabel(panel, Names::cyclesLabel, "cycles", {8, 36, 57, 16}));
}

void MainWindow::buildSoundBlasterGroup(QWidget* content) {
    QFrame* panel = group(content, Names::soundBlasterGroup, {632, 88, 177, 221});
    groupTitle(panel, Names::soundBlasterTitle, "SBlaster", {8, 8, 161, 16});
    addSettingEdit(panel, &EmulatorSettings::sbBase, {72, 32, 57, 24},
                   fieldLabel(panel, Names::baseLabel, "Base", {16, 36, 49, 16}));
    addSettingEdit(panel, &EmulatorSettings::sbIrq, {72, 60, 57, 24},
                   fieldLabel(panel, Names::irqLabel, "irq", {16, 62, 49, 16}));
    addSettingEdit(panel, &EmulatorSettings::sbDma, {72, 88, 57, 24},
                   fieldLabel(panel, Names::dmaLabel, "dma", {16, 92, 49, 16}));
    addSettingEdit(panel, &EmulatorSettings::sbHdma, {72, 116, 57, 24},
                   fieldLabel(panel, Names::hdmaLabel, "hdma", {16, 120, 49, 16}));
    addSettingBox(panel, &EmulatorSettings::sbEnabled, "enabled", {32, 152, 97, 17});
    addSettingBox(panel, &EmulatorSettings::sbAdlib, "adlib", {32, 168, 97, 25});
    addSettingBox(panel, &EmulatorSettings::sbCms, "cms", {32, 192, 97, 17});
}

void MainWindow::buildSpeakerGroup(QWidget* content) {
    QFrame* panel = group(content, Names::speakerGroup, {632, 312, 177, 93});
    groupTitle(panel, Names::speakerTitle, "Speaker", {8, 8, 161, 16});
    addSettingBox(panel, &EmulatorSettings::speakerSinewave, "sinwave", {32, 40, 97, 17});
    addSettingBox(panel, &EmulatorSettings::speakerTandy, "tandy", {32, 64, 97, 17});
}

// This group and the commands bar both end at 497 (408 + 89 and 448 + 49), and this column ends at
// 809. Together they set the content's minimum size, so moving or enlarging either changes when
// the window starts to scroll.
void MainWindow::buildDosGroup(QWidget* content) {
    QFrame* panel = group(content, Names::dosGroup, {632, 408, 177, 89});
    groupTitle(panel, Names::dosTitle, "dos", {8, 6, 161, 16});
    addSettingEdit(panel, &EmulatorSettings::emsSize, {80, 24, 81, 24},
                   fieldLabel(panel, Names::emsLabel, "emssize", {8, 27, 65, 16}));
    addSettingEdit(panel, &EmulatorSettings::xmsSize, {80, 56, 81, 24},
                   fieldLabel(panel, Names::xmsLabel, "xmssize", {8, 58, 65, 16}));
}

void MainWindow::buildCommandsBar(QWidget* content) {
    // The separator and the bar span the first two columns only. They widen by as much as the
    // right column moves, so the bar, 630 wide, stays 2 units short of that column at 632.
    group(content, Names::separator, {0, 440, 630, 5});
    QFrame* panel = group(content, Names::commandsBar, {0, 448, 630, 49});
    bevel(panel, Names::commandsBevel, {8, 8, 609, 34});
    QLabel* commands = label(panel, Names::commandsLabel, "Commands:", {16, 16, 97, 16},
                             Qt::AlignHCenter, {green});
    commandsEdit_ = place(new QLineEdit(panel), Names::commandsEdit, {120, 13, 489, 24});
    commands->setBuddy(commandsEdit_);
    commandsEdit_->setToolTip(QStringLiteral("extra commands "));
    setLook(commandsEdit_, {blue, true});
    heightenToText(commandsEdit_);
}

// From left to right the controls take 56 to 209, 216 to 300, 306 to 390, 396 to 592 and 600 to
// 753. They are placed by hand, so a wider button or a new one has to fit these gaps. The panel
// has no parent until buildLayout adds it to the window's layout.
QFrame* MainWindow::buildButtonBar() {
    auto* panel = new QFrame;
    buttonBar_ = panel;
    panel->setObjectName(QLatin1String(Names::buttonBar));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(ui::dp(bottomBarHeight));
    startButton_ = commandButton(panel, Names::startButton, {56, 9, 153, 33});
    startButton_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Qt lets a default button answer Enter only inside a QDialog. This window is a plain QWidget,
    // so here the property gives the look and keyPressEvent handles the key.
    startButton_->setDefault(true);
    // In the free space between Start and Close: no other control moves.
    checkButton_ = commandButton(panel, Names::checkButton, {306, 9, 84, 33});
    closeButton_ = commandButton(panel, Names::closeButton, closeButtonPlace);
    // In the room between Start and Close, which the bar always had.
    drivesButton_ = commandButton(panel, Names::drivesButton, {216, 9, 84, 33});
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The bar gets callbacks instead of values, so each call asks the window for a file or for the
    // edits on screen at that moment, not for the state at the time the window was built.
    emulatorBar_ = place(
        new EmulatorBar(
            session_, [this] { return chooseFile(); }, [this] { return unsavedSettings(); }, panel),
        EmulatorBar::ObjectNames::bar, emulatorBarPlace);
    return panel;
}

// The panels are placed by hand rather than by the bar's layout: a label's
// text would set the window's least width. The caption keeps its width; the
// message takes the rest of the bar (fitStatusMessage).
QWidget* MainWindow::buildStatusBar() {
    statusBar_ = new QStatusBar;
    statusBar_->setObjectName(QLatin1String(Names::statusBar));
    statusBar_->setFixedHeight(ui::dp(statusBarHeight));
    label(statusBar_, Names::statusCaption, "Message:", {0, 2, 80, 21}, Qt::AlignHCenter);
    // The width of 500 is provisional; fitStatusMessage replaces it. The left edge and the height
    // stay as given here.
    statusMessage_ = label(statusBar_, Names::statusMessage, "", {82, 2, 500, 21}, Qt::AlignLeft);
    statusMessage_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Both buttons start at x 0, over the caption, and hidden. fitStatusMessage gives them their
    // real x once they are to be shown, so it must run again after either one is shown or hidden.
    statusDetails_ = button(statusBar_, Names::statusDetails, "D&etails...",
                            "What DOSBox wrote last to its error stream", {0, 2, 80, 21});
    statusDetails_->hide();
    chooseDosboxButton_ =
        button(statusBar_, Names::statusChooseDosbox, "Choose DOSBox...",
               "DOSBox is missing: what to install, or which one to run", {0, 2, 110, 21});
    chooseDosboxButton_->hide();
    return statusBar_;
}

// The message reaches from its place to the size grip at the bar's right end,
// however wide the window is, so that a long status shows as far as it can.
// The buttons, when shown, stand between them.
void MainWindow::fitStatusMessage() {
    const auto* grip = statusBar_->findChild<QSizeGrip*>();
    const int gripWidth = grip && statusBar_->isSizeGripEnabled() ? grip->sizeHint().width() : 0;
    int end = statusBar_->width() - gripWidth;
    for (QPushButton* shown : {statusDetails_, chooseDosboxButton_}) {
        // isVisibleTo asks whether the button would show if the bar did. isVisible would be false
        // for both as long as the window itself is not on screen, and the message would then cover
        // them.
        if (shown->isVisibleTo(statusBar_)) {
            end -= shown->width();
            shown->move(end, shown->y());
        }
    }
    // In a very narrow bar the end can fall left of the message's start; the width then stops at
    // zero instead of going negative.
    statusMessage_->resize(qMax(0, end - statusMessage_->x()), statusMessage_->height());
}

// Both places are worked out from the design constants, not from the current geometry, so repeated
// resizing does not add up. At one pixel per unit a bar 900 wide has 88 extra: the emulator box
// grows from 196 to 284 and ends at 680, and Close moves to 688 and ends at 841, again 59 from the
// right end. A bar narrower than the design leaves both at their design places.
void MainWindow::fitButtonBar() {
    const int extraWidth = qMax(0, buttonBar_->width() - ui::dp(clientWidth));
    emulatorBar_->setGeometry(pixels(emulatorBarPlace).adjusted(0, 0, extraWidth, 0));
    closeButton_->move(pixels(closeButtonPlace).left() + extraWidth, closeButton_->y());
}

void MainWindow::registerGrowth() {
    for (const GrowthRule& rule : growthRules) {
        // Each name in growthRules must belong to a widget somewhere below content_, as the result
        // is used without a check. Renaming or removing a control means changing its rule too.
        auto* widget = content_->findChild<QWidget*>(QLatin1String(rule.objectName));
        // The geometry is read back from the widget rather than taken from the design rectangle,
        // so it is in pixels and includes what heightenToText did to the commands edit.
        growth_.append({widget, widget->geometry(), rule.how});
    }
    content_->installEventFilter(this);
}

// The content is at least its design size (its minimum); what the window
// gives beyond it goes to the list.
void MainWindow::growToContent() {
    // At the design size there is already a little to share out: 812 - 809 = 3 units of width and
    // 499 - 497 = 2 of height.
    const int extraWidth = qMax(0, content_->width() - content_->minimumWidth());
    const int extraHeight = qMax(0, content_->height() - content_->minimumHeight());
    for (const Growth& growth : std::as_const(growth_)) {
        // Each pass starts from the recorded place, so the result depends only on the present size
        // and shrinking the window undoes the growth exactly. With 100 pixels more width and 40
        // more height, at one pixel per unit, the list goes from 154 by 111 to 254 by 151, and the
        // New button moves from y 303 to 343.
        QRect place = growth.designPlace;
        place.translate(growth.how & right ? extraWidth : 0, growth.how & down ? extraHeight : 0);
        place.setWidth(place.width() + (growth.how & wider ? extraWidth : 0));
        place.setHeight(place.height() + (growth.how & taller ? extraHeight : 0));
        growth.widget->setGeometry(place);
    }
    // Comes after the loop because the header panel is among the widgets that were just resized.
    fitActiveProject();
}

void MainWindow::setTabOrder() {
    // Finds the control of a setting through its table index. The cast gives both branches the
    // common type QWidget*, which the compiler cannot work out from two unrelated widget classes.
    // The control must have been registered by addSettingEdit or addSettingBox before.
    const auto setting = [this](auto field) -> QWidget* {
        const std::size_t index = settingIndex(settingOf(field));
        return settingTable[index].isFlag() ? static_cast<QWidget*>(settingBoxes_[index])
                                            : settingEdits_[index];
    };
    // A new control that takes the keyboard belongs in this list; otherwise its turn depends on
    // when it was created. The two disabled config controls are listed as well, though Tab passes
    // over them.
    const QList<QWidget*> order{startButton_,
                                drivesButton_,
                                closeButton_,
                                emulatorBar_,
                                commandsEdit_,
                                filterEdit_,
                                projectList_,
                                newButton_,
                                saveButton_,
                                deleteButton_,
                                cancelButton_,
                                chosenDosboxBox_,
                                dosboxButton_,
                                targetFileButton_,
                                targetFolderButton_,
                                configBox_,
                                languageBox_,
                                configFileButton_,
                                languageFileButton_,
                                setting(&EmulatorSettings::fullscreen),
                                setting(&EmulatorSettings::autolock),
                                setting(&EmulatorSettings::sensitivity),
                                autoexecButton_,
                                setting(&EmulatorSettings::cycles),
                                setting(&EmulatorSettings::sbBase),
                                setting(&EmulatorSettings::sbIrq),
                                setting(&EmulatorSettings::sbDma),
                                setting(&EmulatorSettings::sbHdma),
                                setting(&EmulatorSettings::sbEnabled),
                                setting(&EmulatorSettings::sbAdlib),
                                setting(&EmulatorSettings::sbCms),
                                setting(&EmulatorSettings::speakerSinewave),
                                setting(&EmulatorSettings::speakerTandy),
                                setting(&EmulatorSettings::emsSize),
                                setting(&EmulatorSettings::xmsSize),
                                checkButton_}; // added after the original order, which it keeps
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back for the chain to come out in the listed order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The field is looked up twice: settingEdits supplies the mask and the object name, settingTable
// the slot in settingEdits_. For a text setting the slot of the same index in settingBoxes_ stays
// null, so code that walks the table must ask isFlag() before it uses either array.
void MainWindow::addSettingEdit(QWidget* group, QString EmulatorSettings::*field,
                                const QRect& designRect, QLabel* label) {
    const SettingEditControl& control = editOf(field);
    MaskEdit* edit =
        place(new MaskEdit(QLatin1String(control.mask), group), control.objectName, designRect);
    setLook(edit, {}); // the window's font, which the content does not inherit yet
    // Follows setLook, which gives the edit its font; the height the text needs depends on that
    // font.
    heightenToText(edit);
    settingEdits_[settingIndex(settingOf(field))] = edit;
    label->setBuddy(edit); // its name for screen readers
}

void MainWindow::addSettingBox(QWidget* group, bool EmulatorSettings::*field, const char* caption,
                               const QRect& designRect) {
    // A flag fills its slot here and leaves the one in settingEdits_ null. A second box for the
    // same field would replace the first in the array, and the first would no longer be reached
    // through its setting.
    settingBoxes_[settingIndex(settingOf(field))] =
        checkBox(group, boxOf(field).objectName, caption, "", designRect);
}

} // namespace kelvarin
