/*
 * Shows the projects as a grid of pictures or a table of rows, two views of the filtered and
 * sorted model shown_, with a details panel beside them if the caller supplies one. currentRow_ is
 * a row of library_, not of a view; rowOf and sourceRow translate between the two. A choice made
 * in either view goes to bindings_.choose, and showCurrent then brings both views and the details
 * in line with the outcome. Showing the window starts the reading of facts. View, sorting and
 * pictures are stored through places_ once rememberChoices has set it.
 */
#include "library_window/library_window.h"

#include "ui/error_box.h"
#include "ui/remembered_places.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

using Names = LibraryWindow::ObjectNames;

// Names the choices are stored under; a renamed key no longer finds its stored value, and
// rememberChoices falls back to the default.
const QString gridKey = QStringLiteral("grid");
const QString picturesKey = QStringLiteral("pictures");
const QString sortColumnKey = QStringLiteral("sortColumn");
const QString sortDescendingKey = QStringLiteral("sortDescending");

constexpr int cellMargin = 6;

// A picture with the name under it; a project without a picture gets a plain
// placeholder with its name, one whose picture is being made an empty frame.
// Names are drawn as plain text.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return cellSize(option.fontMetrics);
    }
    // Also sets the grid size in buildViews, so that hint and grid agree. With text 16 pixels high
    // a cell is 12 wider and 34 higher than the picture: margins above it, below it and under the
    // name.
    static QSize cellSize(const QFontMetrics& metrics) {
        return LibraryWindow::pictureSize +
               QSize(2 * cellMargin, 3 * cellMargin + metrics.height());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view paints its cells with one painter, so the pens set here are undone at the end.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect frame(option.rect.topLeft() + QPoint(cellMargin, cellMargin),
                          LibraryWindow::pictureSize);
        const QString name = index.data(Qt::DisplayRole).toString();
        const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
        // With pictures switched off this role is false, and the next branch draws the placeholder
        // with the name.
        if (picture.isNull() && index.data(LibraryModel::pictureComingRole).toBool()) {
            // An empty frame until the picture comes: no name in it that
            // the picture would replace a moment later.
            painter->fillRect(frame, option.palette.alternateBase());
        } else if (picture.isNull()) {
            painter->fillRect(frame, option.palette.alternateBase());
            painter->setPen(option.palette.color(QPalette::Mid));
            // A one-pixel outline reaches one pixel past the rectangle's width and height; the -1
            // keeps it inside the frame.
            painter->drawRect(frame.adjusted(0, 0, -1, -1));
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(frame.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                              name);
        } else {
            // Measured in device-independent units: an image 320 pixels wide with a ratio of 2
            // takes 160. One smaller than the frame keeps its size and is centred.
            QRect place(QPoint(), picture.deviceIndependentSize().toSize().boundedTo(frame.size()));
            place.moveCenter(frame.center());
            painter->drawImage(place, picture);
        }
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect line(frame.left(), frame.bottom() + cellMargin, frame.width(),
                         option.fontMetrics.height());
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(name, Qt::ElideRight, line.width()));
        painter->restore();
    }
};

QString quickFilterCaption(QuickFilter filter) {
    // Without a default case the compiler can warn about a filter that has no caption.
    switch (filter) {
    case QuickFilter::All:
        return QCoreApplication::translate("kelvarin", "All games");
    case QuickFilter::Favourites:
        return QCoreApplication::translate("kelvarin", "Favourites");
    case QuickFilter::RecentlyPlayed:
        return QCoreApplication::translate("kelvarin", "Recently played");
    case QuickFilter::NeverPlayed:
        return QCoreApplication::translate("kelvarin", "Never played");
    case QuickFilter::WithProblems:
        return QCoreApplication::translate("kelvarin", "With problems");
    case QuickFilter::MissingFiles:
        return QCoreApplication::translate("kelvarin", "Missing files");
    }
    return {};
}

// At a screen ratio of 2, pictures are made twice as wide and high, so they stay sharp. The
// constructor calls this while initialising its members, which works because the QWidget base is
// already built.
QSize pixelsOfPictures(const QWidget* window) {
    return LibraryWindow::pictureSize * window->devicePixelRatio();
}

} // namespace

LibraryWindow::LibraryWindow(ProjectListModel* list, const StorePaths& paths,
                             LibraryBindings bindings, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , library_(list, paths, PictureCache(PictureCache::userFolder(), pixelsOfPictures(this)))
    , bindings_(std::move(bindings)) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QCoreApplication::translate("kelvarin", "Kelvarin library"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildBar());
    buildViews();
    auto* beside = new QSplitter;
    beside->addWidget(views_);
    // The panel is optional. The splitter becomes its parent, so it is destroyed with the window;
    // any extra width goes to the views.
    if (bindings_.details) {
        bindings_.details->setObjectName(QLatin1String(Names::details));
        beside->addWidget(bindings_.details);
        beside->setStretchFactor(0, 1);
    }
    layout->addWidget(beside, 1);
    // A reset takes the current index from both views, so it is set again from currentRow_. The
    // connection is made after buildViews has set the model, so the views have dealt with the
    // reset before this runs.
    connect(&shown_, &QAbstractItemModel::modelReset, this, [this] {
        showCount();
        showCurrent(currentRow_);
    });
    showCount();
    resize(880, 620);
}

LibraryWindow::~LibraryWindow() = default;

QWidget* LibraryWindow::buildBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    filterEdit_ = new QLineEdit;
    filterEdit_->setObjectName(QLatin1String(Names::filterEdit));
    filterEdit_->setPlaceholderText(QCoreApplication::translate("kelvarin", "Find by name or tag"));
    filterEdit_->setClearButtonEnabled(true);
    // Lets eventFilter see Escape before the edit does.
    filterEdit_->installEventFilter(this);
    connect(filterEdit_, &QLineEdit::textChanged, &shown_, &ShownLibrary::setFilterText);

    quickFilter_ = new QComboBox;
    quickFilter_->setObjectName(QLatin1String(Names::quickFilter));
    for (const QuickFilter filter :
         {QuickFilter::All, QuickFilter::Favourites, QuickFilter::RecentlyPlayed,
          QuickFilter::NeverPlayed, QuickFilter::WithProblems, QuickFilter::MissingFiles})
        quickFilter_->addItem(quickFilterCaption(filter), int(filter));
    // The filter is read from the item's data, not its position, so the entries can be reordered
    // freely.
    connect(quickFilter_, &QComboBox::currentIndexChanged, this,
            [this] { shown_.setQuickFilter(QuickFilter(quickFilter_->currentData().toInt())); });

    gridButton_ = new QToolButton;
    gridButton_->setObjectName(QLatin1String(Names::gridButton));
    gridButton_->setText(QCoreApplication::translate("kelvarin", "Pictures"));
    rowsButton_ = new QToolButton;
    rowsButton_->setObjectName(QLatin1String(Names::rowsButton));
    rowsButton_->setText(QCoreApplication::translate("kelvarin", "Rows"));
    // A button group is exclusive by default: checking one button unchecks the other, so listening
    // to the grid button alone is enough.
    auto* viewChoice = new QButtonGroup(bar);
    for (QToolButton* button : {gridButton_, rowsButton_}) {
        button->setCheckable(true);
        viewChoice->addButton(button);
    }
    // Checked before the signal is connected, because setShowsGrid uses views_, which buildViews
    // makes only later.
    gridButton_->setChecked(true);
    connect(gridButton_, &QToolButton::toggled, this, &LibraryWindow::setShowsGrid);

    picturesBox_ = new QCheckBox(QCoreApplication::translate("kelvarin", "Show pictures"));
    picturesBox_->setObjectName(QLatin1String(Names::picturesBox));
    // Agrees with the model's own starting value, so the model need not be told.
    picturesBox_->setChecked(true);
    connect(picturesBox_, &QCheckBox::toggled, this, [this](bool shown) {
        library_.setShowsPictures(shown);
        // Null until rememberChoices has run, and during its restoring; nothing is stored then.
        if (places_)
            places_->setLibraryChoice(picturesKey, shown);
    });

    count_ = new QLabel;
    count_->setObjectName(QLatin1String(Names::count));
    layout->addWidget(filterEdit_, 1);
    layout->addWidget(quickFilter_);
    layout->addWidget(gridButton_);
    layout->addWidget(rowsButton_);
    layout->addWidget(picturesBox_);
    layout->addWidget(count_);
    return bar;
}

void LibraryWindow::buildViews() {
    views_ = new QStackedWidget;
    grid_ = new QListView;
    grid_->setObjectName(QLatin1String(Names::grid));
    grid_->setViewMode(QListView::IconMode);
    grid_->setMovement(QListView::Static);
    grid_->setResizeMode(QListView::Adjust);
    // Holds because cellSize depends on the font alone; the view can then lay out many items
    // without measuring each.
    grid_->setUniformItemSizes(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A view does not own its delegate, so the grid is made its parent.
    grid_->setItemDelegate(new GridDelegate(grid_));
    grid_->setGridSize(GridDelegate::cellSize(grid_->fontMetrics()));
    grid_->setModel(&shown_);
    grid_->setModelColumn(LibraryModel::Name);
    // Pictures of rows scrolled past are not made.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, &library_,
            &LibraryModel::forgetWaitingPictures);

    rows_ = new QTableView;
    rows_->setObjectName(QLatin1String(Names::rows));
    rows_->setModel(&shown_);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setShowGrid(false);
    rows_->setWordWrap(false);
    rows_->verticalHeader()->hide();
    rows_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rows_->horizontalHeader()->setStretchLastSection(true);
    rows_->horizontalHeader()->setSortIndicatorShown(true);
    rows_->horizontalHeader()->setSectionsClickable(true);
    // Section -1 stands for no sort column. It is set before the connection below, so
    // onSortChanged does not run while the window is being built.
    rows_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    rows_->setColumnWidth(LibraryModel::Name, 260);
    connect(rows_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &LibraryWindow::onSortChanged);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(grid_), static_cast<QAbstractItemView*>(rows_)})
        bindView(view);
    views_->addWidget(grid_);
    views_->addWidget(rows_);
}

// Call this only after setModel: the selection model connected here comes with the model, and
// setting another model would replace it and leave these connections behind.
void LibraryWindow::bindView(QAbstractItemView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                ui::runGuarded([this, current] { onCurrentChanged(current); });
            });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        ui::runGuarded([this, index] { onStart(index); });
    });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { showMenu(view, at); });
}

void LibraryWindow::rememberChoices(ui::RememberedPlaces* places) {
    places_ = nullptr; // what is restored is not stored again
    // With nothing stored, the defaults are the grid, pictures shown and no sort column.
    setShowsGrid(places->libraryChoice(gridKey, true).toBool());
    picturesBox_->setChecked(places->libraryChoice(picturesKey, true).toBool());
    const int column = places->libraryChoice(sortColumnKey, -1).toInt();
    const bool descending = places->libraryChoice(sortDescendingKey, false).toBool();
    // A changed indicator makes the header emit its signal, and onSortChanged does the sorting.
    rows_->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder);
    places_ = places;
    places_->follow(this);
}

bool LibraryWindow::showsGrid() const {
    return views_->currentWidget() == grid_;
}

void LibraryWindow::setShowsGrid(bool grid) {
    // The checked button of an exclusive group cannot be unchecked directly, so for rows it is the
    // second call that switches both. The toggle calls this method again with the same value; the
    // buttons then stay as they are, which ends the recursion.
    gridButton_->setChecked(grid);
    rowsButton_->setChecked(!grid);
    views_->setCurrentWidget(grid ? static_cast<QWidget*>(grid_) : rows_);
    // Scrolls the view now in front to the current project.
    showCurrent(currentRow_);
    if (places_)
        places_->setLibraryChoice(gridKey, grid);
}

void LibraryWindow::onSortChanged(int column, Qt::SortOrder order) {
    shown_.sort(column, order);
    if (places_) {
        places_->setLibraryChoice(sortColumnKey, column);
        places_->setLibraryChoice(sortDescendingKey, order == Qt::DescendingOrder);
    }
}

QAbstractItemView* LibraryWindow::currentView() const {
    return showsGrid() ? static_cast<QAbstractItemView*>(grid_) : rows_;
}

void LibraryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored.
    // Only a show by the program reads the facts again.
    if (!event->spontaneous())
        library_.refresh();
}

void LibraryWindow::showCurrent(int row) {
    currentRow_ = row;
    // Setting the current index emits currentChanged; the flag makes onCurrentChanged ignore it,
    // so that the project is not chosen a second time.
    showingCurrent_ = true;
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(grid_), static_cast<QAbstractItemView*>(rows_)}) {
        // If the views show library rows 4, 0 and 7 in that order, row 7 is at view row 2. A
        // project the filter hides has no valid index: the selection is cleared, but currentRow_
        // keeps it for when it is shown again.
        const QModelIndex index = shown_.index(shown_.rowOf(row), 0);
        if (index.isValid()) {
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
            view->scrollTo(index);
        } else {
            view->selectionModel()->clear();
        }
    }
    showingCurrent_ = false;
    showDetails();
}

// The extras are looked for afresh only when another game is shown.
void LibraryWindow::showDetails() {
    if (!bindings_.details)
        return;
    // A negative row means no current project, and the empty name empties the panel.
    const QString name = currentRow_ < 0
                             ? QString()
                             : library_.index(currentRow_, LibraryModel::Name).data().toString();
    if (name != bindings_.details->project())
        bindings_.details->showProject(name);
}

void LibraryWindow::onCurrentChanged(const QModelIndex& current) {
    // An invalid index comes when a view loses its current item, for example to the filter; the
    // current project stays as it is.
    if (showingCurrent_ || !current.isValid())
        return;
    const int row = shown_.sourceRow(current.row());
    if (row == currentRow_)
        return;
    // The view has already moved its highlight, so when choose refuses, showCurrent puts the
    // former project back in both views.
    const bool chosen = bindings_.choose(row);
    showCurrent(chosen ? row : currentRow_);
}

void LibraryWindow::onStart(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const int row = shown_.sourceRow(index.row());
    // Usually the first click of a double click has made the row current already, and choose is
    // not asked twice. If it refuses, nothing starts.
    if (row != currentRow_ && !bindings_.choose(row))
        return;
    currentRow_ = row;
    bindings_.start();
}

// A right click makes the game under it the project shown first, so that
// the commands act on it.
void LibraryWindow::showMenu(QAbstractItemView* view, const QPoint& at) {
    // The position is in viewport coordinates, both here and when the menu is placed. A click
    // beside the items opens no menu.
    const QModelIndex under = view->indexAt(at);
    if (!under.isValid())
        return;
    bool chosen = true;
    ui::runGuarded([this, under, &chosen] {
        const int row = shown_.sourceRow(under.row());
        chosen = row == currentRow_ || bindings_.choose(row);
        if (chosen)
            showCurrent(row);
    });
    if (!chosen)
        return;
    // The menu lives only until exec returns. addActions does not take ownership, so the commands
    // outlast it.
    QMenu menu(view);
    menu.addActions(bindings_.projectCommands);
    menu.exec(view->viewport()->mapToGlobal(at));
}

// Enter starts the game highlighted; Escape in the filter empties it.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // clear() emits textChanged, which resets the filter in shown_. Returning true keeps the
        // key from going any further.
        if (watched == filterEdit_ && key == Qt::Key_Escape) {
            filterEdit_->clear();
            return true;
        }
        // Return is the main key, Enter the one on the keypad. The key is consumed, so the view
        // does not handle it as well.
        if ((watched == grid_ || watched == rows_) &&
            (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QModelIndex current = static_cast<QAbstractItemView*>(watched)->currentIndex();
            ui::runGuarded([this, current] { onStart(current); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The first number follows the filter, the second does not: 12 matches among 40 projects give "12
// of 40 games".
void LibraryWindow::showCount() {
    count_->setText(QCoreApplication::translate("kelvarin", "%1 of %2 games")
                        .arg(shown_.rowCount())
                        .arg(library_.rowCount()));
}

} // namespace kelvarin
