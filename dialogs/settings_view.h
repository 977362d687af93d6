#pragma once
// The settings view of a project: every key its emulator reads, with the
// project's value, the emulator's own, the help text and the listed words as
// choices (free text stays possible); keys the file sets stand out, keys of
// the file the emulator does not know are listed below them. A search field
// filters by key, section and help. Save hands the changes of single keys to
// its owner; nothing else of the file is touched.

#include "session/settings_table.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace kelvarin {

class SettingsModel;

class SettingsView : public QDialog {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "SettingsView";
        static constexpr char search[] = "SettingsSearch";
        static constexpr char table[] = "SettingsTable";
        static constexpr char help[] = "SettingsHelp";
        static constexpr char warning[] = "SettingsWarning";
        static constexpr char resetButton[] = "SettingsReset";
        static constexpr char saveButton[] = "SettingsSave";
        static constexpr char closeButton[] = "SettingsClose";
    };
    // The columns of the table.
    enum Column { SectionColumn, KeyColumn, ValueColumn, DefaultColumn, ColumnCount };

    // `emulatorName` heads the window, e.g. "DOSBox 0.74-3".
    SettingsView(const QString& projectName, const QString& emulatorName, SettingsTable table,
                 QWidget* parent = nullptr);
    ~SettingsView() override;

    const SettingsTable& table() const;
    // The row of the table (model) of `key` in `section`, or -1.
    int rowOf(QByteArrayView section, QByteArrayView key) const;
    // Shows the warning for a value the emulator might replace, or clears it.
    void showWarning(const QString& text);

Q_SIGNALS:
    // Save was pressed with these changes; the owner writes them and closes
    // the view, or shows why it could not.
    void saveRequested(const QList<KeyChange>& changes);

private:
    void showCurrentHelp();
    void resetCurrent();

    SettingsModel* model_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTableView* view_ = nullptr;
    QLabel* help_ = nullptr;
    QLabel* warning_ = nullptr;
};

} // namespace kelvarin
