/*
 * Lays a table over the project list: names come straight from the list, everything else later
 * from two thread pools. refresh() forgets what was read and has reader_ load all rows; showFacts
 * stores them by list row and announces them. From then on data() asks for a picture when a view
 * wants one, a worker scales it and showPicture keeps it. The threads work on copies and shared
 * constant data, and hand results back as calls queued to the model's thread, so the members need
 * no lock.
 */
#include "library_window/library_model.h"

#include "store/project_name.h"
#include "ui/controls.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <algorithm>

namespace kelvarin {

namespace {

QString columnTitle(int column) {
    switch (column) {
    case LibraryModel::Name:
        return QCoreApplication::translate("kelvarin", "Name");
    case LibraryModel::Emulator:
        return QCoreApplication::translate("kelvarin", "Emulator");
    case LibraryModel::LastPlayed:
        return QCoreApplication::translate("kelvarin", "Last played");
    case LibraryModel::PlayTime:
        return QCoreApplication::translate("kelvarin", "Play time");
    case LibraryModel::Sessions:
        return QCoreApplication::translate("kelvarin", "Sessions");
    case LibraryModel::Favourite:
        return QCoreApplication::translate("kelvarin", "Favourite");
    case LibraryModel::Tags:
        return QCoreApplication::translate("kelvarin", "Tags");
    default:
        return {};
    }
}

} // namespace

// The picture pool gets half the machine's threads, held between two and four: 1 gives 2, 6 give
// 3, 16 give 4.
LibraryModel::LibraryModel(ProjectListModel* list, StorePaths paths, PictureCache cache,
                           QObject* parent)
    : QAbstractTableModel(parent)
    , list_(list)
    , paths_(std::move(paths))
    , cache_(std::make_shared<const PictureCache>(std::move(cache))) {
    // A few threads keep the disk busy without taking the machine.
    workers_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
    // The table has the same rows as the list and so resets with it. Facts are kept by row number,
    // which is why they are read again afterwards.
    connect(list_, &QAbstractItemModel::modelAboutToBeReset, this, &LibraryModel::beginResetModel);
    connect(list_, &QAbstractItemModel::modelReset, this, [this] {
        endResetModel();
        refresh();
    });
}

// Running tasks hold a bare pointer to the model, so both pools must finish before it goes.
// Clearing first drops the pictures not yet begun, which leaves at most four to wait for. Results
// already posted are discarded with the object.
LibraryModel::~LibraryModel() {
    workers_.clear();
    workers_.waitForDone();
    reader_.waitForDone();
}

int LibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_->rowCount();
}

int LibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The reference may lead into facts_, so it must not be kept across refresh() or showFacts.
const LibraryRow& LibraryModel::libraryRow(int row) const {
    static const LibraryRow none;
    return row >= 0 && row < facts_.size() ? facts_[row] : none;
}

QVariant LibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (index.column() == Name) {
        switch (role) {
        case Qt::DisplayRole:
        case sortRole:
            return list_->entryText(row);
        case Qt::ToolTipRole:
            return ui::plainHint(list_->entryText(row));
        case Qt::DecorationRole:
            return picture(row);
        // A picture the cache has dropped counts as coming again, since picture() asks for it
        // anew.
        case pictureComingRole:
            return showsPictures_ && !pictures_.contains(list_->entryText(row)) &&
                   !without_.contains(list_->entryText(row));
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole && role != sortRole)
        return {};
    const LibraryRow& shown = libraryRow(row);
    // Sorting gets the bare date, number or flag, because shown text would order wrongly: as text,
    // "10" comes before "9".
    const bool sorting = role == sortRole;
    switch (index.column()) {
    case Emulator:
        return shown.emulator.isEmpty() ? QCoreApplication::translate("kelvarin", "default")
                                        : QFileInfo(shown.emulator).fileName();
    case LastPlayed:
        if (sorting)
            return shown.lastPlayed();
        return shown.lastPlayed().isValid()
                   ? QLocale().toString(shown.lastPlayed().toLocalTime(), QLocale::ShortFormat)
                   : QString();
    case PlayTime:
        return sorting ? QVariant(shown.facts.play.playedMs)
                       : QVariant(playTimeText(shown.facts.play.playedMs));
    // No sessions show as a blank cell but still sort as 0.
    case Sessions:
        return sorting || shown.facts.play.sessions > 0 ? QVariant(shown.facts.play.sessions)
                                                        : QVariant(QString());
    case Favourite:
        return sorting
                   ? QVariant(shown.facts.library.favourite)
                   : QVariant(shown.facts.library.favourite ? QStringLiteral("\u2605") : QString());
    case Tags:
        return shown.facts.library.tags.join(QStringLiteral(", "));
    default:
        return {};
    }
}

QVariant LibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return columnTitle(section);
}

void LibraryModel::refresh() {
    const int asked = ++factsAsked_;
    facts_.clear();
    tagged_.clear();
    factsRead_ = false;
    pictures_.clear();
    asked_.clear();
    // Emptied too, so that a project found without a picture is tried again.
    without_.clear();
    reader_.start([this, asked, paths = paths_, entries = list_->entries()] {
        QHash<QString, LibraryRow> read = readLibraryRows(paths, entries);
        QMetaObject::invokeMethod(this, [this, asked, read = std::move(read)] {
            // Reads can finish out of order. After two quick calls the first read carries 1 while
            // factsAsked_ is 2, so its result is dropped.
            if (asked == factsAsked_)
                showFacts(read);
        });
    });
}

void LibraryModel::showFacts(const QHash<QString, LibraryRow>& facts) {
    facts_.resize(list_->rowCount());
    tagged_.clear();
    for (int row = 0; row < facts_.size(); ++row) {
        // Matched by name against the list as it stands now; a name the read did not cover gets an
        // empty row.
        facts_[row] = facts.value(list_->entryText(row));
        if (!facts_[row].facts.library.tags.isEmpty())
            tagged_.append(row);
    }
    factsRead_ = true;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    Q_EMIT factsChanged();
}

void LibraryModel::setShowsPictures(bool shown) {
    if (shown == showsPictures_)
        return;
    showsPictures_ = shown;
    // Pictures already in memory stay, so switching them on again shows those at once.
    forgetWaitingPictures();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, Name), index(rowCount() - 1, Name), {Qt::DecorationRole});
}

QVariant LibraryModel::picture(int row) const {
    // A picture's sources are part of the facts, so none is asked for before these are read.
    if (!showsPictures_ || !factsRead_)
        return {};
    const QString name = list_->entryText(row);
    if (const QImage* image = pictures_.object(name))
        return *image;
    if (!without_.contains(name))
        askForPicture(row, name);
    return {};
}

void LibraryModel::askForPicture(int row, const QString& name) const {
    if (asked_.contains(name))
        return;
    // Keeps repeated painting of a row from queueing its picture again.
    asked_.insert(name);
    auto* self = const_cast<LibraryModel*>(this);
    // The sources are copied here, on the model's thread, because facts_ may change while the
    // worker runs.
    workers_.start([self, row, name, sources = libraryRow(row).pictures, cache = cache_] {
        const QString file = projectPicture(sources);
        const QImage image = file.isEmpty() ? QImage() : cache->scaled(file);
        QMetaObject::invokeMethod(
            self, [self, row, name, image] { self->showPicture(row, name, image); });
    });
}

void LibraryModel::showPicture(int row, const QString& name, const QImage& image) {
    asked_.remove(name);
    // The cache owns the image and counts its cost in kilobytes. An image of 64000 bytes costs 62
    // + 1 = 63; the added 1 keeps a tiny one from costing nothing.
    if (image.isNull())
        without_.insert(name);
    else
        pictures_.insert(name, new QImage(image), int(image.sizeInBytes() / 1024) + 1);
    // The list may have changed meanwhile, so the row is announced only if it still holds this
    // name.
    if (row < rowCount() && list_->entryText(row) == name)
        Q_EMIT dataChanged(index(row, Name), index(row, Name),
                           {Qt::DecorationRole, pictureComingRole});
}

// Both must be emptied together: a name left in asked_ after its task was dropped would not be
// asked for again.
void LibraryModel::forgetWaitingPictures() {
    workers_.clear();
    asked_.clear();
}

// Finished threads have only posted their results; sendPostedEvents delivers them here without an
// event loop. The facts go first, as pictures depend on them.
void LibraryModel::waitForReads() {
    reader_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
    workers_.waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

} // namespace kelvarin
