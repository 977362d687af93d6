#pragma once
// The project's emulator in the main window's button bar: a box that chooses
// the default emulator or one the user added (by its last entry, which opens
// the file picker, or by dropping the executable onto the box), and the
// button that opens the settings view of the chosen emulator's keys.

#include "emulator/emulator_settings.h"

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QPushButton;

namespace kelvarin {

class ProjectSession;

class EmulatorBar : public QWidget {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char bar[] = "EmulatorBar";
        static constexpr char choice[] = "EmulatorChoice";
        static constexpr char settingsButton[] = "SettingsButton";
    };
    using FileChooser = std::function<std::optional<QString>()>;
    // The window's settings when they differ from those saved.
    using UnsavedSettings = std::function<std::optional<EmulatorSettings>()>;

    EmulatorBar(ProjectSession& session, FileChooser chooseFile, UnsavedSettings unsaved,
                QWidget* parent);

    QPushButton* settingsButton() const { return settingsButton_; }
    // Lists the emulators again and shows the project's choice.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override; // drops on the box

private:
    void onActivated(int index);
    void add(const QString& path);

    ProjectSession& session_;
    FileChooser chooseFile_;
    UnsavedSettings unsaved_;
    QComboBox* choice_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
};

} // namespace kelvarin
