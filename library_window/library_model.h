#pragma once
// The library's table of the session's projects: one row per entry of the
// project list model the main window shows (nothing is read per project
// when it opens), in the columns name, emulator, last played, play time,
// sessions, favourite and tags. The facts beside the names are read for all
// projects at once, and each picture when a view first shows its row, both
// on threads of their own while the window stays usable; until then a row
// shows its name. Pictures are kept in memory for a bounded number of rows,
// however far the user scrolls.

#include "library_window/picture_cache.h"
#include "session/library_rows.h"
#include "session/project_list_model.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QSet>
#include <QThreadPool>

namespace kelvarin {

class LibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Emulator, LastPlayed, PlayTime, Sessions, Favourite, Tags, ColumnCount };
    static constexpr int sortRole = Qt::UserRole + 1;
    // Whether the row's picture is being made: it has none to show yet, and
    // is not known to have none.
    static constexpr int pictureComingRole = Qt::UserRole + 2;
    // The pictures kept in memory, in kilobytes.
    static constexpr int keptPicturesKb = 8 * 1024;

    LibraryModel(ProjectListModel* list, StorePaths paths, PictureCache cache,
                 QObject* parent = nullptr);
    ~LibraryModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    ProjectListModel* list() const { return list_; }
    // What the library shows of list row `row`; an empty row until it is read.
    const LibraryRow& libraryRow(int row) const;
    bool factsRead() const { return factsRead_; }
    // The list rows whose projects have tags.
    const QList<int>& taggedRows() const { return tagged_; }
    // Reads the facts of every project again, and the pictures as rows are shown.
    void refresh();
    bool showsPictures() const { return showsPictures_; }
    void setShowsPictures(bool shown);
    // Pictures asked for and not being made yet are not made: the rows that
    // asked for them are no longer shown. A row shown again asks again.
    void forgetWaitingPictures();
    // Waits until the facts and every picture asked for are read and shown
    // (for a view that must be whole: a picture of the window).
    void waitForReads();

Q_SIGNALS:
    // The facts of every project were read.
    void factsChanged();

private:
    QVariant picture(int row) const;
    void askForPicture(int row, const QString& name) const;
    void showPicture(int row, const QString& name, const QImage& image);
    void showFacts(const QHash<QString, LibraryRow>& facts);

    ProjectListModel* list_;
    StorePaths paths_;
    std::shared_ptr<const PictureCache> cache_;
    QList<LibraryRow> facts_; // by list row
    QList<int> tagged_;       // the list rows with tags
    bool factsRead_ = false;
    int factsAsked_ = 0; // counts the reads asked for; only the last one is shown
    bool showsPictures_ = true;
    mutable QCache<QString, QImage> pictures_{keptPicturesKb};
    mutable QSet<QString> asked_;
    QSet<QString> without_;       // projects that have no picture
    mutable QThreadPool workers_; // the pictures
    QThreadPool reader_;          // the facts
};

} // namespace kelvarin
