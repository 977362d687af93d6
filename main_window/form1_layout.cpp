// The main window's controls: places and sizes in design units, captions,
// hints, looks, and the keyboard's tab order.
#include "main_window/form1.h"

#include "main_window/mask_edit.h"
#include "main_window/project_list_box.h"
#include "ui/design_units.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

// The window's client area and its two bottom bars, in design units.
constexpr int clientWidth = 812;
// The two bars are taken out of this height: 577 - 53 - 25 leaves 499 units for the groups, whose
// lowest edge is at 497.
constexpr int clientHeight = 577;
constexpr int bottomBarHeight = 53;
constexpr int statusBarHeight = 25;

const QColor green(0, 128, 0);
const QColor maroon(128, 0, 0);
const QColor olive(128, 128, 0);
const QColor navy(0, 0, 128);
const QColor teal(0, 128, 128);
const QColor purple(128, 0, 128);
const QColor blue(0, 0, 255);

// Filled by position, so the order of the fields matters: {teal, true, false, 17} is bold teal
// text 17 pixels high, and {{}, true} is bold text that keeps the inherited colour.
struct Look {
    std::optional<QColor> colour;
    bool bold = false;
    bool italic = false;
    int pixelHeight = 13;
};

// Disabled controls keep the style's grey text: only the active and inactive
// colour groups take the colour.
void setLook(QWidget* widget, const Look& look) {
    QFont font = ui::windowFont(look.pixelHeight);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    widget->setFont(font);
    // Without a colour the widget's palette stays untouched and goes on following its parent's.
    if (!look.colour)
        return;
    QPalette palette = widget->palette();
    // Labels and check boxes draw their text with WindowText, push buttons with ButtonText and
    // line edits with Text; setting all three lets one helper serve every kind of control.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, *look.colour);
    widget->setPalette(palette);
}

// Names and positions a control, then returns it with its own type, so that creation, placing and
// assignment fit in one expression. The rectangle is relative to the parent.
template <typename Widget>
Widget* place(Widget* widget, const char* name, const QRect& designRect) {
    widget->setObjectName(QLatin1String(name));
    // Width and height are passed rather than the right and bottom edges, because QRect::right()
    // is left + width - 1: for {6, 152, 154, 137} it gives 159, not 160.
    widget->setGeometry(
        ui::dpRect(designRect.left(), designRect.top(), designRect.width(), designRect.height()));
    return widget;
}

// The frame is returned as the parent for the group's controls, whose coordinates then count from
// its corner. MaskEdit2 at (72, 32) in Panel10 at (632, 4) thus lands at (704, 36) of the content.
QFrame* group(QWidget* parent, const char* name, const QRect& designRect) {
    auto* frame = place(new QFrame(parent), name, designRect);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

// Only decoration: the controls inside the bevel are its siblings, not its children. It must be
// created before them, since later siblings lie on top and a later bevel would cover them and take
// their mouse clicks.
void bevel(QWidget* parent, const char* name, const QRect& designRect) {
    place(new QFrame(parent), name, designRect)->setFrameStyle(QFrame::Box | QFrame::Sunken);
}

QLabel* label(QWidget* parent, const char* name, const char* text, const QRect& designRect,
              Qt::Alignment alignment, const Look& look = {}) {
    auto* widget = place(new QLabel(QLatin1String(text), parent), name, designRect);
    // Qt's default, AutoText, would render a text that looks like HTML as markup. Panel11 shows
    // paths and the status message command lines, which must appear as written.
    widget->setTextFormat(Qt::PlainText);
    // Callers give only the horizontal part of the alignment.
    widget->setAlignment(alignment | Qt::AlignVCenter);
    setLook(widget, look);
    return widget;
}

QLabel* groupTitle(QWidget* parent, const char* name, const char* text, const QRect& designRect) {
    return label(parent, name, text, designRect, Qt::AlignHCenter, {green, true});
}

// Right-aligned so that the text ends close to its field: Label9 ends at 8 + 57 = 65 and MaskEdit2
// starts at 72.
QLabel* fieldLabel(QWidget* parent, const char* name, const char* text, const QRect& designRect) {
    return label(parent, name, text, designRect, Qt::AlignRight);
}

// A panel that shows a text: raised, caption centred, never taken as markup.
QLabel* displayPanel(QWidget* parent, const char* name, const char* text, const QRect& designRect,
                     const Look& look) {
    auto* panel = label(parent, name, text, designRect, Qt::AlignHCenter, look);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// The caption comes before the hint; both are const char*, so swapping them still compiles. An
// empty hint means no tooltip.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look = {}) {
    auto* widget = place(new QPushButton(QLatin1String(caption), parent), name, designRect);
    widget->setToolTip(QLatin1String(hint));
    widget->setAutoDefault(true); // Enter presses the button that has the focus
    setLook(widget, look);
    return widget;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look = {}) {
    auto* widget = place(new QCheckBox(QLatin1String(caption), parent), name, designRect);
    widget->setToolTip(QLatin1String(hint));
    setLook(widget, look);
    return widget;
}

MaskEdit* maskEdit(QWidget* parent, const char* name, const char* mask, const QRect& designRect) {
    return place(new MaskEdit(QLatin1String(mask), parent), name, designRect);
}

} // namespace

// Runs once, from the constructor. The groups are built on a content widget that goes into a
// scroll area; the bottom bar and the status bar are stacked below it.
void TForm1::buildLayout() {
    // Child widgets inherit this font unless they set their own, as those that go through setLook
    // do.
    setFont(ui::windowFont());
    QPalette background = palette();
    // The window takes the colour of its buttons as background, and its children inherit it
    // through the palette.
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);

    // Has no parent yet; scrollArea->setWidget takes ownership of it further down.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("Content"));
    // Everything above the bottom bar and the status bar; formed from the same
    // rounded sizes as the window so that no scroll bar shows at design size.
    content->setFixedSize(ui::dp(clientWidth),
                          ui::dp(clientHeight) - ui::dp(bottomBarHeight) - ui::dp(statusBarHeight));

    // The groups form three columns with gaps of 3 units: x from 0 to 169, 172 to 629 and 632 to
    // 809. The same gap separates the groups within a column, so resizing one means moving its
    // neighbours.
    QFrame* panel7 = group(content, "Panel7", {0, 0, 169, 437});
    Panel13 = displayPanel(panel7, "Panel13", "Info", {64, 8, 49, 17}, {teal, false, true});
    Panel13->setCursor(Qt::PointingHandCursor);
    bevel(panel7, "Bevel2", {8, 32, 153, 50});
    CheckBox10 = checkBox(panel7, "CheckBox10", "Dir from DOSBOX",
                          "Enable/Disable Dosbox.exe from another directory", {16, 40, 137, 17});
    BitBtn12 = button(panel7, "BitBtn12", "DOSBOX", "Directory", {40, 60, 89, 17}, {{}, true});
    // Starts with the same name that FormActivate makes the current project.
    Panel4 = displayPanel(panel7, "Panel4", "default", {16, 88, 137, 41}, {teal, true, false, 17});
    Panel4->setToolTip(QStringLiteral("active project"));
    groupTitle(panel7, "Label2", "Project", {8, 136, 145, 16});
    ListBox1 = place(new ProjectListBox(panel7), "ListBox1", {6, 152, 154, 137});
    ListBox1->setToolTip(QStringLiteral("With doubleclick you can start DOSBOX"));
    bevel(panel7, "Bevel3", {8, 296, 153, 129});
    BitBtn3 = button(panel7, "BitBtn3", "New", "New Project", {16, 303, 137, 25}, {maroon});
    BitBtn4 = button(panel7, "BitBtn4", "Save", "Save your Project", {16, 332, 137, 25}, {maroon});
    BitBtn5 =
        button(panel7, "BitBtn5", "Delete", "Delete the Project", {16, 362, 137, 25}, {maroon});
    BitBtn11 = button(panel7, "BitBtn11", "Cancel", "Do not save the Project", {16, 392, 137, 25},
                      {maroon});

    QFrame* panel8 = group(content, "Panel8", {172, 0, 457, 149});
    groupTitle(panel8, "Label3", "File/Directory", {16, 8, 425, 16});
    const Look pickerLook{olive, true, true};
    BitBtn8 = button(panel8, "BitBtn8", "File which you want to start", "", {16, 32, 425, 25},
                     pickerLook);
    BitBtn9 = button(panel8, "BitBtn9", "Directory which you want to start", "", {16, 60, 425, 25},
                     pickerLook);
    // Centred and clipped at both sides when the path is wider than the panel.
    Panel11 = displayPanel(panel8, "Panel11", "", {16, 104, 425, 33}, {purple, true});
    Panel11->setFrameStyle(QFrame::Box | QFrame::Raised); // raised outside, lowered inside
    Panel11->setToolTip(QStringLiteral("Path of your game directory/file"));

    QFrame* panel9 = group(content, "Panel9", {172, 152, 457, 141});
    groupTitle(panel9, "Label4", "config/language", {16, 8, 425, 16});
    CheckBox2 = checkBox(panel9, "CheckBox2", "config", "", {16, 24, 97, 17}, {olive});
    BitBtn6 = button(panel9, "BitBtn6", "File", "", {16, 48, 425, 25}, {navy, true});
    CheckBox3 = checkBox(panel9, "CheckBox3", "language", "enable/disable language",
                         {16, 80, 97, 17}, {olive});
    // The caption is also the one LoadLanguageChoice puts back when it clears the language choice,
    // so the two texts have to agree.
    BitBtn7 = button(panel9, "BitBtn7", "File", "Path of your languagefile", {16, 104, 425, 25},
                     {navy, true});

    QFrame* panel5 = group(content, "Panel5", {172, 296, 457, 77});
    groupTitle(panel5, "Label5", "SDL", {16, 8, 425, 16});
    CheckBox1 = checkBox(panel5, "CheckBox1", "Fullscreen", "", {16, 40, 97, 17});
    CheckBox4 = checkBox(panel5, "CheckBox4", "autolock", "", {128, 40, 97, 17});
    fieldLabel(panel5, "Label6", "Sensivity", {224, 40, 105, 16});
    MaskEdit1 = maskEdit(panel5, "MaskEdit1", "99999999;1;_", {344, 35, 97, 24});

    QFrame* panel6 = group(content, "Panel6", {172, 376, 457, 61});
    groupTitle(panel6, "Label7", "Autoexec.bat", {16, 8, 425, 16});
    BitBtn10 =
        button(panel6, "BitBtn10", "Autoexec", "Edit the autoexec", {16, 30, 425, 25}, pickerLook);

    QFrame* panel10 = group(content, "Panel10", {632, 4, 177, 81});
    groupTitle(panel10, "Label8", "CPU", {8, 8, 161, 16});
    fieldLabel(panel10, "Label9", "cycles", {8, 36, 57, 16});
    MaskEdit2 = maskEdit(panel10, "MaskEdit2", "99999999;0;_", {72, 32, 89, 24});

    QFrame* panel12 = group(content, "Panel12", {632, 88, 177, 221});
    groupTitle(panel12, "Label10", "SBlaster", {8, 8, 161, 16});
    fieldLabel(panel12, "Label11", "Base", {16, 36, 49, 16});
    MaskEdit3 = maskEdit(panel12, "MaskEdit3", "999;0;_", {72, 32, 57, 24});
    fieldLabel(panel12, "Label12", "irq", {16, 62, 49, 16});
    MaskEdit4 = maskEdit(panel12, "MaskEdit4", "99;0;_", {72, 60, 57, 24});
    fieldLabel(panel12, "Label13", "dma", {16, 92, 49, 16});
    MaskEdit5 = maskEdit(panel12, "MaskEdit5", "99;0;_", {72, 88, 57, 24});
    fieldLabel(panel12, "Label14", "hdma", {16, 120, 49, 16});
    MaskEdit6 = maskEdit(panel12, "MaskEdit6", "99;0;_", {72, 116, 57, 24});
    CheckBox5 = checkBox(panel12, "CheckBox5", "enabled", "", {32, 152, 97, 17});
    CheckBox6 = checkBox(panel12, "CheckBox6", "adlib", "", {32, 168, 97, 25});
    CheckBox7 = checkBox(panel12, "CheckBox7", "cms", "", {32, 192, 97, 17});

    QFrame* panel14 = group(content, "Panel14", {632, 312, 177, 93});
    groupTitle(panel14, "Label15", "Speaker", {8, 8, 161, 16});
    CheckBox8 = checkBox(panel14, "CheckBox8", "sinwave", "", {32, 40, 97, 17});
    CheckBox9 = checkBox(panel14, "CheckBox9", "tandy", "", {32, 64, 97, 17});

    QFrame* panel15 = group(content, "Panel15", {632, 408, 177, 89});
    groupTitle(panel15, "Label16", "dos", {8, 6, 161, 16});
    fieldLabel(panel15, "Label17", "emssize", {8, 27, 65, 16});
    MaskEdit7 = maskEdit(panel15, "MaskEdit7", "9999;1;_", {80, 24, 81, 24});
    fieldLabel(panel15, "Label18", "xmssize", {8, 58, 65, 16});
    MaskEdit8 = maskEdit(panel15, "MaskEdit8", "9999;1;_", {80, 56, 81, 24});

    // An empty frame 5 units high that serves as a dividing strip, so the returned pointer is not
    // needed.
    group(content, "Panel2", {0, 440, 630, 5});
    QFrame* panel3 = group(content, "Panel3", {0, 448, 630, 49});
    bevel(panel3, "Bevel1", {8, 8, 609, 34});
    label(panel3, "Label1", "Commands:", {16, 16, 97, 16}, Qt::AlignHCenter, {green});
    // Its text goes into the launch request, but shownProfile leaves it out, so saving a project
    // does not store it.
    Edit1 = place(new QLineEdit(panel3), "Edit1", {120, 13, 489, 24});
    Edit1->setToolTip(QStringLiteral("extra commands "));
    setLook(Edit1, {blue, true});

    // The groups keep their places; a window smaller than them scrolls.
    auto* scrollArea = new QScrollArea;
    scrollArea->setObjectName(QStringLiteral("ScrollBox"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // A scroll area accepts the focus by default, which would add a stop of its own when the user
    // tabs through the controls.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The content keeps its fixed size here, since the scroll area is not told to resize it.
    scrollArea->setWidget(content);

    // Created without a parent, like the status bar; adding them to the layout makes them children
    // of this window.
    auto* panel1 = new QFrame;
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setFixedHeight(ui::dp(bottomBarHeight));
    BitBtn1 = button(panel1, "BitBtn1", "Start", "Start DOSBOX", {56, 9, 153, 33});
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    // Qt passes Enter on to a default button only in a QDialog. This window is a plain QWidget, so
    // TForm1::keyPressEvent presses Start instead.
    BitBtn1->setDefault(true);
    BitBtn2 = button(panel1, "BitBtn2", "C&lose", "Close the program", {600, 9, 153, 33});
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // The panels keep their widths however narrow the window gets, so they are
    // placed by hand rather than by the bar's layout.
    auto* statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setFixedHeight(ui::dp(statusBarHeight));
    label(statusBar, "StatusPanel0", "Message:", {0, 2, 80, 21}, Qt::AlignHCenter);
    // Left-aligned, so a command line wider than these 500 units is cut off at its end and the
    // program name stays visible.
    statusMessage_ = label(statusBar, "StatusPanel1", "", {82, 2, 500, 21}, Qt::AlignLeft);
    statusMessage_->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    // Margins or spacing would take height from the scroll area, whose content is sized without
    // them, and a scroll bar would appear at design size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the scroll area all spare height; the two bars below have fixed heights.
    layout->addWidget(scrollArea, 1);
    layout->addWidget(panel1);
    layout->addWidget(statusBar);

    BitBtn4->setEnabled(false);
    BitBtn5->setEnabled(false);
    BitBtn11->setEnabled(false);
    // BitBtn12 and BitBtn7 follow CheckBox10 and CheckBox3, which start unticked. Setting an
    // unticked box to false emits no toggled signal, so their handlers would not disable the
    // buttons at start-up; it has to be done here.
    BitBtn12->setEnabled(false);
    BitBtn7->setEnabled(false);
    CheckBox2->setEnabled(false);
    BitBtn6->setEnabled(false);

    // Start comes first although it is created near the end. Setting the order has to wait until
    // the controls share one window, which is the case once the content and the bars have been
    // added above. Disabled controls are listed too, since Tab skips them only while they are
    // disabled.
    const QList<QWidget*> tabOrder{
        BitBtn1,    BitBtn2,   Edit1,     ListBox1,  BitBtn3,   BitBtn4,   BitBtn5,   BitBtn11,
        CheckBox10, BitBtn12,  BitBtn8,   BitBtn9,   CheckBox2, CheckBox3, BitBtn6,   BitBtn7,
        CheckBox1,  CheckBox4, MaskEdit1, BitBtn10,  MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5,
        MaskEdit6,  CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9, MaskEdit7, MaskEdit8};
    // Each call links a control to its predecessor, so the loop starts at 1: 32 controls take 31
    // calls.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    setWindowTitle(QStringLiteral("Kelvarin"));
    // Must use the same rounded terms as the content's height. At a scale of 1.5 with halves
    // rounded up, 866 - 80 - 38 gives 748 pixels, while scaling 499 in one step would give 749,
    // one pixel too many for the scroll area.
    resize(ui::dp(clientWidth), ui::dp(clientHeight));
    move(ui::dp(169), ui::dp(60));
}

} // namespace kelvarin
