/*
 * Builds the rows of the emulator choice and answers what depends on them. listEmulators() makes
 * one row for the default and one for each added emulator; emulatorMeantFor() matches a plan
 * against the rows' dialects, and verifySetup() takes the program out of the row that the plan
 * names. An empty path stands for the default throughout. emulatorChoiceText() needs no row: it
 * works from the program and identity it is given.
 */
#include "session/emulator_choice.h"

#include "emulator/configuration_harvest.h"
#include "emulator/dosbox_conf.h"
#include "emulator/launch_file.h"
#include "launcher/launch_command.h"
#include "launcher/program_path.h"
#include "store/emulator_list.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace kelvarin {

namespace {

// The keys of the file the emulator does not read, the window's stored keys
// left out: the launch file gives those in the emulator's own spelling.
QStringList unknownKeys(const DosboxConf& file, const LearnedConfiguration& learned) {
    // Section and key must both match, so a key that shares only its name with a stored setting is
    // still looked up in what the emulator reported. The result holds bare key names, without
    // their sections.
    QStringList unknown;
    for (const DosboxConf::KeyName& name : file.keys()) {
        const bool stored = std::ranges::any_of(settingTable, [&name](const SettingEntry& setting) {
            return name.section == setting.section && name.key == setting.key;
        });
        if (!stored && !learned.find(name.section, name.key))
            unknown << QString::fromUtf8(name.key);
    }
    return unknown;
}

} // namespace

// Both values go into one arg() call, so a "%2" inside a path stays as it is; chained calls would
// put the description there.
QString EmulatorListing::label() const {
    return QStringLiteral("%1 (%2)").arg(path.isEmpty() ? QStringLiteral("default") : path,
                                         description);
}

QList<EmulatorListing> listEmulators(const StorePaths& paths, EmulatorRecognizer& recognizer) {
    const ProjectStore projects(paths);
    LaunchRequest defaultRequest;
    defaultRequest.useChosenDosbox = projects.readUseChosenDosbox();
    defaultRequest.dosboxPath = projects.readDosboxPath();
    // The default comes first, with an empty path. The empty descriptions and Dosbox074 are only
    // placeholders: the loop below overwrites both in every row.
    QList<EmulatorListing> listing{{QString(), launchProgram(defaultRequest), {}, Dosbox074}};
    for (const QString& path : readEmulatorList(paths))
        listing.append({path, path, {}, Dosbox074});
    for (EmulatorListing& entry : listing) {
        // While the stored request lacks its chosen DOSBox, the default's row gets an empty
        // location without a lookup; added emulators are looked up regardless.
        const QString found = lacksChosenDosbox(defaultRequest) && entry.path.isEmpty()
                                  ? QString()
                                  : executablePath(entry.program);
        const EmulatorIdentity identity = recognizer.recognise(entry.program);
        entry.description = emulatorDescription(found, identity);
        entry.dialect = identity.dialect;
    }
    return listing;
}

// The path is made absolute against the current directory, so the entry names the same file when a
// later run starts elsewhere: "dosbox-x" picked in /opt is stored as "/opt/dosbox-x".
void addListedEmulator(const StorePaths& paths, const QString& path) {
    addEmulator(paths, QFileInfo(path).absoluteFilePath());
}

QString emulatorMeantFor(const ImportPlan& plan, const QList<EmulatorListing>& emulators) {
    if (!plan.hasConf() || plan.reading.emulator == ConfEmulator::Dosbox074)
        return {};
    // Dialects are compared as bits, so one shared bit is enough. The default's row is passed over
    // even when it fits, which lets an added emulator further down win; with none, the empty
    // result means the default anyway.
    const auto meant = std::find_if(emulators.begin(), emulators.end(), [&](const auto& entry) {
        return !entry.path.isEmpty() && (entry.dialect & dialectsOf(plan.reading.emulator));
    });
    return meant == emulators.end() ? QString() : meant->path;
}

VerifySetup verifySetup(const ImportPlan& plan, const QList<EmulatorListing>& emulators,
                        const StorePaths& paths) {
    // An empty plan.emulator finds the default's row, whose path is empty too. A path that is no
    // longer listed falls back to plainDosboxProgram().
    const auto chosen = std::find_if(emulators.begin(), emulators.end(), [&](const auto& entry) {
        return entry.path == plan.emulator;
    });
    return {chosen == emulators.end() ? plainDosboxProgram() : chosen->program, paths.startDir};
}

// Named from what Start would run: the launch file for the new emulator,
// with the settings the window shows, says which of them it cannot take as
// shown, and what the emulator reports of itself which of the file's other
// keys it does not read.
QString emulatorChoiceText(const ChosenEmulator& chosen, const QString& projectName,
                           const std::optional<QByteArray>& projectFile,
                           const std::optional<EmulatorSettings>& unsavedSettings) {
    const LaunchFile launch =
        buildLaunchFile(projectFile, chosen.identity.dialect, unsavedSettings);
    QStringList notApplied = launch.notApplied;
    // If the emulator's keys cannot be learned, the text rests on the launch file's list alone. A
    // project without a file counts as an empty one and adds no keys.
    if (const Learned learned = learnConfiguration(chosen.program); learned.ok())
        notApplied +=
            unknownKeys(DosboxConf(projectFile.value_or(QByteArray())), learned.configuration);
    const QString name = QStringLiteral("%1 (%2)").arg(
        chosen.path.isEmpty() ? QCoreApplication::translate("kelvarin", "The default emulator")
                              : chosen.path,
        emulatorDescription(executablePath(chosen.program), chosen.identity));
    return (notApplied.isEmpty()
                ? QCoreApplication::translate("kelvarin", "%1 applies every setting of \"%2\"")
                      .arg(name, projectName)
                : QCoreApplication::translate("kelvarin", "%1 will not apply: %2")
                      .arg(name, notApplied.join(QStringLiteral(", ")))) +
           emulatorChangesText(chosen.identity.label(), launch.changes);
}

} // namespace kelvarin
