#pragma once
// The one writer of a project's configuration file. The Save, the import,
// the settings view and the autoexec editor each hand it the file's bytes,
// what the file is to hold and their policy, and write what it returns; what
// they differ in is a field of the policy. Every byte that none of the
// changes touches stays as it was.

#include "emulator/emulator_settings.h"
#include "emulator/key_changes.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <optional>

namespace kelvarin {

// What a writer puts into the file.
struct ProjectFileContent {
    EmulatorSettings settings;
    QString language;                       // the language file; empty for none
    QList<KeyChange> keys;                  // single keys in the emulator's own spelling
    std::optional<QByteArrayList> autoexec; // the [autoexec] lines; none leaves them
};

// How the writers differ, each field with the reason.
struct ProjectFilePolicy {
    const char* name;
    // The Save and the import store the window's settings (the keys every
    // Kelvarin reads, and each key an emulator reads for them made to say
    // the same) and the language; the settings view and the autoexec editor
    // change neither, they change only their keys or lines.
    bool writesSettings;
    // A file that gives the cycles in Staging's own keys (cpu_cycles, ...)
    // keeps them there on a Save: a cycles key beside them is what Staging
    // would read instead. An import writes the stored key too: the imported
    // file starts a project, and the cycles shown must be in the key every
    // Kelvarin reads.
    bool leavesCyclesToStagingKeys;
    // An imported file is new: its last line is ended, in the file's own
    // line end, as a text file's should be. A Save changes no byte it does
    // not write.
    bool endsLastLine;
    // The import and the Save keep the spelling of each flag the file holds
    // when it reads as the flag shown (tandy=off, tandy=auto): that spelling
    // is what the emulator applied to the original, and the stored spelling
    // (tandy=false) is one DOSBox 0.74-3 refuses; a flag the user changed
    // is written in the stored spelling.
    bool keepsFlagSpellings;
    // An imported file keeps its memsize: DOSBox gave the original that much
    // memory (0.74-3 itself lowers one above 63 MB to 63), where the memory
    // the window's pools need would give it at least 16 MB. A Save grows a
    // memsize too small for the pools once the user changed them
    // (emulator/emulator_keys.h keptInStep).
    bool keepsMemsize;
};

inline constexpr ProjectFilePolicy saveWriting{"Save", true, true, false, true, false};
inline constexpr ProjectFilePolicy importWriting{"import", true, false, true, true, true};
inline constexpr ProjectFilePolicy settingsViewWriting{"settings view", false, false,
                                                       false,           false, false};
inline constexpr ProjectFilePolicy autoexecEditorWriting{
    "autoexec editor", false, false, false, false, false};

// The file's new bytes, read by the rules of emulator/conf_reader.h: the
// [autoexec] lines replaced (emulator/autoexec_lines.h), the settings in
// their stored keys by the private-profile rules (a value that reads as
// the setting keeps its bytes; store/ini_document.h) and in every key an
// emulator reads for them, the language at every occurrence of [dosbox]
// language, then the single keys. Nothing when a value cannot be stored (a
// line break would split its line).
std::optional<QByteArray> writtenProjectFile(const QByteArray& file,
                                             const ProjectFileContent& content,
                                             const ProjectFilePolicy& policy);

} // namespace kelvarin
