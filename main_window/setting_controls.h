#pragma once
// The control that shows each emulator setting in the main window, bound to
// the setting by its field: a masked edit, with its mask, for a text setting;
// a check box for a flag. The settings table itself holds no widget facts.

#include "emulator/emulator_settings.h"
#include "main_window/main_window_names.h"

namespace kelvarin {

struct SettingEditControl {
    QString EmulatorSettings::*field;
    const char* objectName;
    const char* mask; // as MaskedText reads it
};

struct SettingBoxControl {
    bool EmulatorSettings::*field;
    const char* objectName;
};

inline constexpr SettingEditControl settingEdits[] = {
    {&EmulatorSettings::cycles, MainWindow::ObjectNames::cyclesEdit, "99999999;0;_"},
    {&EmulatorSettings::sbBase, MainWindow::ObjectNames::baseEdit, "999;0;_"},
    {&EmulatorSettings::sbIrq, MainWindow::ObjectNames::irqEdit, "99;0;_"},
    {&EmulatorSettings::sbDma, MainWindow::ObjectNames::dmaEdit, "99;0;_"},
    {&EmulatorSettings::sbHdma, MainWindow::ObjectNames::hdmaEdit, "99;0;_"},
    {&EmulatorSettings::emsSize, MainWindow::ObjectNames::emsEdit, "9999;1;_"},
    {&EmulatorSettings::xmsSize, MainWindow::ObjectNames::xmsEdit, "9999;1;_"},
    {&EmulatorSettings::sensitivity, MainWindow::ObjectNames::sensitivityEdit, "99999999;1;_"},
};

inline constexpr SettingBoxControl settingBoxes[] = {
    {&EmulatorSettings::sbEnabled, MainWindow::ObjectNames::soundBlasterBox},
    {&EmulatorSettings::sbAdlib, MainWindow::ObjectNames::adlibBox},
    {&EmulatorSettings::sbCms, MainWindow::ObjectNames::cmsBox},
    {&EmulatorSettings::speakerSinewave, MainWindow::ObjectNames::sinewaveBox},
    {&EmulatorSettings::speakerTandy, MainWindow::ObjectNames::tandyBox},
    {&EmulatorSettings::fullscreen, MainWindow::ObjectNames::fullscreenBox},
    {&EmulatorSettings::autolock, MainWindow::ObjectNames::autolockBox},
};

} // namespace kelvarin
