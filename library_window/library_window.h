#pragma once
// The library: a window beside the main window that shows every project of
// the session's list as a picture with its name under it (a grid), or as
// rows with columns, sortable. It only shows and binds: choosing a game
// asks the main window to make it its project (which asks about unsaved
// edits as its list does), Enter or a double click starts it with the main
// window's Start, and its context menu holds the main window's commands.
// The filter matches names and tags; the quick filters pick favourites,
// games played in the last days or never, those the last Check found
// problems in, and those whose files are missing. Beside the games, the
// details list the extras of the game shown (its manual, code wheel, ...).

#include "library_window/extras_panel.h"
#include "library_window/shown_library.h"

#include <QWidget>
#include <functional>

class QAbstractItemView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace kelvarin {

namespace ui {
class RememberedPlaces;
}

// What the library asks of the main window.
struct LibraryBindings {
    // Makes list row `row` the project shown; false when it stays as it was
    // (the user went back to unsaved edits, or the entry names no project).
    std::function<bool(int row)> choose;
    std::function<void()> start; // Start of the project shown
    QList<QAction*> projectCommands;
    ExtrasPanel* details = nullptr; // the extras of the project shown; owned by the library
};

class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    struct ObjectNames {
        static constexpr char window[] = "libraryWindow";
        static constexpr char filterEdit[] = "libraryFilter";
        static constexpr char quickFilter[] = "libraryQuickFilter";
        static constexpr char gridButton[] = "libraryGridButton";
        static constexpr char rowsButton[] = "libraryRowsButton";
        static constexpr char picturesBox[] = "libraryPictures";
        static constexpr char grid[] = "libraryGrid";
        static constexpr char rows[] = "libraryRows";
        static constexpr char count[] = "libraryCount";
        static constexpr char details[] = "libraryDetails";
    };
    // The size a picture is shown at in the grid, in pixels at 96 dpi.
    static constexpr QSize pictureSize{160, 100};

    LibraryWindow(ProjectListModel* list, const StorePaths& paths, LibraryBindings bindings,
                  QWidget* parent = nullptr);
    ~LibraryWindow() override;

    // From now on the view, the sort and the pictures choice open as the
    // user last left them.
    void rememberChoices(ui::RememberedPlaces* places);
    // Highlights list row `row` (the project the main window shows; -1 for
    // none) and brings it into view; runs no choose.
    void showCurrent(int row);

    LibraryModel& library() { return library_; }
    ShownLibrary& shown() { return shown_; }
    bool showsGrid() const;
    void setShowsGrid(bool grid);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBar();
    void buildViews();
    void bindView(QAbstractItemView* view);
    void onCurrentChanged(const QModelIndex& current);
    void onStart(const QModelIndex& index);
    void showMenu(QAbstractItemView* view, const QPoint& at);
    void showCount();
    void showDetails();
    void onSortChanged(int column, Qt::SortOrder order);
    QAbstractItemView* currentView() const;

    LibraryModel library_;
    ShownLibrary shown_{&library_};
    LibraryBindings bindings_;
    ui::RememberedPlaces* places_ = nullptr;
    int currentRow_ = -1;         // the list row of the project shown
    bool showingCurrent_ = false; // a highlight set by code, not by the user

    QLineEdit* filterEdit_ = nullptr;
    QComboBox* quickFilter_ = nullptr;
    QToolButton* gridButton_ = nullptr;
    QToolButton* rowsButton_ = nullptr;
    QCheckBox* picturesBox_ = nullptr;
    QLabel* count_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QListView* grid_ = nullptr;
    QTableView* rows_ = nullptr;
};

} // namespace kelvarin
