#pragma once
// The drives window: the list of a project's drives, each with its letter,
// kind, paths, label, geometry and boot choice, edited as a copy that OK
// hands back. Drives are added by the pickers and by dropping files or
// folders onto the window, reordered and removed; a path that is not there
// is marked in the list.

#include "store/project_drives.h"
#include "ui/modal_form.h"

#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvarin {

// The dialogs the window's pickers open; tests answer in their place.
struct DrivePickers {
    std::function<std::optional<QString>()> chooseFolder;
    std::function<std::optional<QString>(const QString& initialPath)> chooseFile;
};

class DrivesWindow : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "FormDrives";
        static constexpr char list[] = "ListBoxDrives";
        static constexpr char addFolderButton[] = "BitBtnAddFolder";
        static constexpr char addImageButton[] = "BitBtnAddImage";
        static constexpr char addDiscButton[] = "BitBtnAddDisc";
        static constexpr char upButton[] = "BitBtnUp";
        static constexpr char downButton[] = "BitBtnDown";
        static constexpr char removeButton[] = "BitBtnRemove";
        static constexpr char letterBox[] = "ComboBoxLetter";
        static constexpr char kindBox[] = "ComboBoxKind";
        static constexpr char bootBox[] = "CheckBoxBoot";
        static constexpr char labelEdit[] = "EditLabel";
        static constexpr char geometryEdit[] = "EditGeometry";
        static constexpr char okButton[] = "BitBtnOK";
        static constexpr char cancelButton[] = "BitBtnCancel";
    };

    explicit DrivesWindow(QWidget* parent = nullptr);

    void setPickers(DrivePickers pickers) { pickers_ = std::move(pickers); }
    // The drives shown; OK leaves the edited ones here.
    void setDrives(const ProjectDrives& drives);
    const ProjectDrives& drives() const { return drives_; }

    // Event handlers.
    void onAddFolderClicked(); // a folder becomes a drive
    void onAddImageClicked();  // an image becomes a drive of the kind its name tells
    void onAddDiscClicked();   // an image joins the highlighted drive, after its others
    void onUpClicked();
    void onDownClicked();
    void onRemoveClicked();
    // Files and folders dropped: each folder a drive, the images of one kind
    // one drive, in the order dropped.
    void addPaths(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildLayout();
    void addDrive(ProjectDrive drive);
    void showList(int row);
    void showEditors();
    void takeEdits();
    int row() const;

    QListWidget* list_ = nullptr;
    QPushButton* addFolderButton_ = nullptr;
    QPushButton* addImageButton_ = nullptr;
    QPushButton* addDiscButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QComboBox* letterBox_ = nullptr;
    QComboBox* kindBox_ = nullptr;
    QCheckBox* bootBox_ = nullptr;
    QLineEdit* labelEdit_ = nullptr;
    QLineEdit* geometryEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    DrivePickers pickers_;
    ProjectDrives drives_;
    bool showing_ = false; // editors being filled from the drives, not edited
};

// The list's text for a drive: "D:  CD-ROM images  /g/1.cue, /g/2.cue",
// with "(missing: PATH)" after the paths that are not there.
QString driveRowText(const ProjectDrive& drive);
// Whether any path of the drive is not there.
bool driveMissesPath(const ProjectDrive& drive);

} // namespace kelvarin
