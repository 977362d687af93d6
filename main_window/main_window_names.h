#pragma once
// The object names of the main window's controls, by role. They are the names
// of the program Kelvarin reproduces; the layout gives them and tests find the
// controls by them. The settings' masked edits and check boxes are named in
// the settings table (emulator/emulator_settings.h).

namespace kelvarin::mainWindowNames {

inline constexpr char window[] = "Form1";
inline constexpr char content[] = "Content";
inline constexpr char scrollArea[] = "ScrollBox";

// The project group.
inline constexpr char projectGroup[] = "Panel7";
inline constexpr char infoLink[] = "Panel13";
inline constexpr char chosenDosboxBevel[] = "Bevel2";
inline constexpr char chosenDosboxBox[] = "CheckBox10";
inline constexpr char dosboxButton[] = "BitBtn12";
inline constexpr char activeProjectPanel[] = "Panel4";
inline constexpr char projectTitle[] = "Label2";
inline constexpr char projectList[] = "ListBox1";
inline constexpr char projectButtonsBevel[] = "Bevel3";
inline constexpr char newButton[] = "BitBtn3";
inline constexpr char saveButton[] = "BitBtn4";
inline constexpr char deleteButton[] = "BitBtn5";
inline constexpr char cancelButton[] = "BitBtn11";

// The target group.
inline constexpr char targetGroup[] = "Panel8";
inline constexpr char targetTitle[] = "Label3";
inline constexpr char targetFileButton[] = "BitBtn8";
inline constexpr char targetFolderButton[] = "BitBtn9";
inline constexpr char targetPanel[] = "Panel11";

// The configuration and language group.
inline constexpr char languageGroup[] = "Panel9";
inline constexpr char languageTitle[] = "Label4";
inline constexpr char configBox[] = "CheckBox2";
inline constexpr char configFileButton[] = "BitBtn6";
inline constexpr char languageBox[] = "CheckBox3";
inline constexpr char languageFileButton[] = "BitBtn7";

// The settings groups.
inline constexpr char sdlGroup[] = "Panel5";
inline constexpr char sdlTitle[] = "Label5";
inline constexpr char sensitivityLabel[] = "Label6";
inline constexpr char autoexecGroup[] = "Panel6";
inline constexpr char autoexecTitle[] = "Label7";
inline constexpr char autoexecButton[] = "BitBtn10";
inline constexpr char cpuGroup[] = "Panel10";
inline constexpr char cpuTitle[] = "Label8";
inline constexpr char cyclesLabel[] = "Label9";
inline constexpr char soundBlasterGroup[] = "Panel12";
inline constexpr char soundBlasterTitle[] = "Label10";
inline constexpr char baseLabel[] = "Label11";
inline constexpr char irqLabel[] = "Label12";
inline constexpr char dmaLabel[] = "Label13";
inline constexpr char hdmaLabel[] = "Label14";
inline constexpr char speakerGroup[] = "Panel14";
inline constexpr char speakerTitle[] = "Label15";
inline constexpr char dosGroup[] = "Panel15";
inline constexpr char dosTitle[] = "Label16";
inline constexpr char emsLabel[] = "Label17";
inline constexpr char xmsLabel[] = "Label18";

// The commands bar, the button bar and the status bar.
inline constexpr char separator[] = "Panel2";
inline constexpr char commandsBar[] = "Panel3";
inline constexpr char commandsBevel[] = "Bevel1";
inline constexpr char commandsLabel[] = "Label1";
inline constexpr char commandsEdit[] = "Edit1";
inline constexpr char buttonBar[] = "Panel1";
inline constexpr char startButton[] = "BitBtn1";
inline constexpr char drivesButton[] = "BitBtn13"; // opens the drives window
inline constexpr char checkButton[] = "BitBtn14"; // Kelvarin's own: asks DOSBox what it applies
inline constexpr char closeButton[] = "BitBtn2";
inline constexpr char statusBar[] = "StatusBar1";
inline constexpr char statusCaption[] = "StatusPanel0";
inline constexpr char statusMessage[] = "StatusPanel1";

} // namespace kelvarin::mainWindowNames
