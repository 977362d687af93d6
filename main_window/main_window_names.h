#pragma once
// The object names of the main window's controls, by role. They are the names
// of the program Kelvarin reproduces; the layout gives them and tests find the
// controls by them. setting_controls.h binds the settings' controls to the
// settings.

#include "main_window/main_window.h"

namespace kelvarin {

struct MainWindow::ObjectNames {
    static constexpr char window[] = "Form1";
    static constexpr char content[] = "Content";
    static constexpr char scrollArea[] = "ScrollBox";
    static constexpr char menuBar[] = "MenuBar";         // Kelvarin's own, above the client area
    static constexpr char programMenu[] = "ProgramMenu"; // "Start program..."'s choice
    static constexpr char dropMenu[] = "DropMenu";       // Install or Import the discs dropped

    // The project group.
    static constexpr char projectGroup[] = "Panel7";
    static constexpr char infoLink[] = "Panel13";
    static constexpr char chosenDosboxBevel[] = "Bevel2";
    static constexpr char chosenDosboxBox[] = "CheckBox10";
    static constexpr char dosboxButton[] = "BitBtn12";
    static constexpr char activeProjectPanel[] = "Panel4";
    static constexpr char projectTitle[] = "Label2";
    static constexpr char filterEdit[] = "FilterEdit";
    static constexpr char matchCount[] = "FilterCount";
    static constexpr char projectList[] = "ListBox1";
    static constexpr char projectButtonsBevel[] = "Bevel3";
    static constexpr char newButton[] = "BitBtn3";
    static constexpr char saveButton[] = "BitBtn4";
    static constexpr char deleteButton[] = "BitBtn5";
    static constexpr char cancelButton[] = "BitBtn11";

    // The target group.
    static constexpr char targetGroup[] = "Panel8";
    static constexpr char targetTitle[] = "Label3";
    static constexpr char targetFileButton[] = "BitBtn8";
    static constexpr char targetFolderButton[] = "BitBtn9";
    static constexpr char targetPanel[] = "Panel11";

    // The configuration and language group.
    static constexpr char languageGroup[] = "Panel9";
    static constexpr char languageTitle[] = "Label4";
    static constexpr char configBox[] = "CheckBox2";
    static constexpr char configFileButton[] = "BitBtn6";
    static constexpr char languageBox[] = "CheckBox3";
    static constexpr char languageFileButton[] = "BitBtn7";

    // The settings groups.
    static constexpr char sdlGroup[] = "Panel5";
    static constexpr char sdlTitle[] = "Label5";
    static constexpr char sensitivityLabel[] = "Label6";
    static constexpr char autoexecGroup[] = "Panel6";
    static constexpr char autoexecTitle[] = "Label7";
    static constexpr char autoexecButton[] = "BitBtn10";
    static constexpr char cpuGroup[] = "Panel10";
    static constexpr char cpuTitle[] = "Label8";
    static constexpr char cyclesLabel[] = "Label9";
    static constexpr char soundBlasterGroup[] = "Panel12";
    static constexpr char soundBlasterTitle[] = "Label10";
    static constexpr char baseLabel[] = "Label11";
    static constexpr char irqLabel[] = "Label12";
    static constexpr char dmaLabel[] = "Label13";
    static constexpr char hdmaLabel[] = "Label14";
    static constexpr char speakerGroup[] = "Panel14";
    static constexpr char speakerTitle[] = "Label15";
    static constexpr char dosGroup[] = "Panel15";
    static constexpr char dosTitle[] = "Label16";
    static constexpr char emsLabel[] = "Label17";
    static constexpr char xmsLabel[] = "Label18";

    // The settings' masked edits and check boxes.
    static constexpr char fullscreenBox[] = "CheckBox1";
    static constexpr char autolockBox[] = "CheckBox4";
    static constexpr char sensitivityEdit[] = "MaskEdit1";
    static constexpr char cyclesEdit[] = "MaskEdit2";
    static constexpr char baseEdit[] = "MaskEdit3";
    static constexpr char irqEdit[] = "MaskEdit4";
    static constexpr char dmaEdit[] = "MaskEdit5";
    static constexpr char hdmaEdit[] = "MaskEdit6";
    static constexpr char soundBlasterBox[] = "CheckBox5";
    static constexpr char adlibBox[] = "CheckBox6";
    static constexpr char cmsBox[] = "CheckBox7";
    static constexpr char sinewaveBox[] = "CheckBox8";
    static constexpr char tandyBox[] = "CheckBox9";
    static constexpr char emsEdit[] = "MaskEdit7";
    static constexpr char xmsEdit[] = "MaskEdit8";

    // The commands bar, the button bar and the status bar.
    static constexpr char separator[] = "Panel2";
    static constexpr char commandsBar[] = "Panel3";
    static constexpr char commandsBevel[] = "Bevel1";
    static constexpr char commandsLabel[] = "Label1";
    static constexpr char commandsEdit[] = "Edit1";
    static constexpr char buttonBar[] = "Panel1";
    static constexpr char startButton[] = "BitBtn1";
    static constexpr char drivesButton[] = "BitBtn13"; // opens the drives window
    static constexpr char checkButton[] = "BitBtn14"; // Kelvarin's own: asks DOSBox what it applies
    static constexpr char closeButton[] = "BitBtn2";
    static constexpr char statusBar[] = "StatusBar1";
    static constexpr char statusCaption[] = "StatusPanel0";
    static constexpr char statusMessage[] = "StatusPanel1";
    static constexpr char statusDetails[] = "StatusDetails";
    static constexpr char statusChooseDosbox[] = "StatusChooseDosbox";
};

} // namespace kelvarin
