#pragma once
// The extras of one project as a panel: each document and picture that came
// with the game (session/project_extras.h) as its kind and file name, in
// plain text whatever the name holds; Open shows the highlighted one (or the
// one double-clicked) with the desktop's own program, Add... lists a file the
// user picks, Remove takes the highlighted one off the list. The library's
// details and the main window's Extras window show it.

#include "session/project_library.h"
#include "ui/modal_form.h"

#include <QWidget>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace kelvarin {

class ExtrasPanel : public QWidget {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char list[] = "extrasList";
        static constexpr char openButton[] = "extrasOpen";
        static constexpr char addButton[] = "extrasAdd";
        static constexpr char removeButton[] = "extrasRemove";
    };
    // The file the user picks for Add..., opened in the folder given; none
    // when cancelled.
    using FileChooser = std::function<std::optional<QString>(const QString& folder)>;

    ExtrasPanel(ProjectLibrary* library, FileChooser chooseFile, QWidget* parent = nullptr);

    // Lists the extras of project `name` (found afresh in its folders).
    void showProject(const QString& name);
    const QString& project() const { return project_; }

private:
    void showExtras();
    void onOpen();
    void onAdd();
    void onRemove();
    const ProjectExtra* highlighted() const;

    ProjectLibrary* library_;
    FileChooser chooseFile_;
    QString project_;
    QList<ProjectExtra> extras_;
    QListWidget* list_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
};

// The extras panel of one project alone, with a Close button.
class ExtrasWindow : public ui::ModalForm {
    Q_OBJECT
public:
    static constexpr char windowName[] = "extrasWindow";
    ExtrasWindow(ProjectLibrary* library, ExtrasPanel::FileChooser chooseFile,
                 const QString& project, QWidget* parent = nullptr);
    ExtrasPanel* panel() const { return panel_; }

private:
    ExtrasPanel* panel_;
};

// Opens the file with the program the desktop opens its type with (through
// xdg-open); throws Error when there is no xdg-open to ask.
void openWithDesktop(const QString& path);

} // namespace kelvarin
