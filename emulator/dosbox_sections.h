#pragma once
// The sections DOSBox knows: a header of one of them ends the [autoexec]
// section of a configuration file.

#include <QByteArrayView>
#include <array>

namespace kelvarin {

// The sections of DOSBox 0.74 besides [autoexec] (the ones its own default
// configuration holds), and [mouse] of its later forks.
inline constexpr std::array<QByteArrayView, 14> emulatorSectionNames{
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "mouse"};

// Whether DOSBox takes the line for the header of one of emulatorSectionNames:
// after blanks, tabs and form feeds a "[", and up to the first "]" the name,
// letter case ignored. Other text after the "]" does not count.
bool isEmulatorSectionHeader(QByteArrayView line);

} // namespace kelvarin
