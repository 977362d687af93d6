#pragma once
// What the project list shows: the entries of the list model whose names
// contain a filter text, letter case ignored as file names compare, in the
// stored order or sorted by name. It is a view: the model and the list file
// stay as they are. A new filter text is matched against the list text's
// bytes (an entry is decoded only when it holds bytes outside ASCII), in
// steps that each return to the event loop, so typing into a list of a
// hundred thousand entries does not stop the window; the rows shown change
// once, when the last step is done. A change of the model is matched at once.

#include "session/project_list_model.h"

#include <QTimer>
#include <functional>

namespace kelvarin {

class ProjectListFilter : public QAbstractListModel {
    Q_OBJECT
public:
    // Entries matched in one step of the event loop.
    static constexpr int rowsPerStep = 8192;

    explicit ProjectListFilter(ProjectListModel* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The source's data, and the entry's whole name as its tool tip.
    QVariant data(const QModelIndex& index, int role) const override;

    const QString& filterText() const { return filterText_; }
    // Matches `text` in steps; an empty text shows every entry.
    void setFilterText(const QString& text);
    bool sortedByName() const { return sortedByName_; }
    void setSortedByName(bool sorted);
    // Whether steps of a filter text are still to run.
    bool isFiltering() const { return stepTimer_.isActive(); }
    // Runs the remaining steps now.
    void finishFiltering();

    // The model row shown at `row`, and the row that shows model row
    // `sourceRow`; -1 for none.
    int sourceRow(int row) const;
    int rowOf(int sourceRow) const;
    int sourceRowCount() const { return source_->rowCount(); }

Q_SIGNALS:
    // The rows shown were replaced (a filter text matched, the order or the
    // model changed).
    void rowsReplaced();

private:
    bool matchesAll() const { return filterText_.isEmpty() && !sortedByName_; }
    void restart();
    void runStep();
    void publish();

    ProjectListModel* source_;
    QString filterText_;
    bool sortedByName_ = false;
    bool showsAll_ = true; // every model row is shown, in order
    QList<int> rows_;      // else the model rows shown
    // The match under way: the next line's start and row, the rows found.
    qsizetype nextLine_ = 0;
    int nextRow_ = 0;
    QList<int> found_;
    QStringList foundNames_; // their names, while sorted by name
    QTimer stepTimer_;
};

// Whether a list entry's name, as the list shows it (cut at a NUL byte),
// contains a text, letter case ignored as file names compare (Unicode case
// folding). An entry of ASCII bytes is compared as bytes.
class EntryNameMatcher {
public:
    explicit EntryNameMatcher(const QString& text);
    bool matches(QByteArrayView entry) const;
    // Matches the entries of a list text (split as store/list_file.h splits
    // it) from the line that starts at byte `at`, at most `lines` of them, in
    // one pass over their bytes; calls matched(row, entry) for each match.
    // `at` and `row` move past the lines matched.
    void matchLines(QByteArrayView text, qsizetype& at, int& row, int lines,
                    const std::function<void(int, QByteArrayView)>& matched) const;

private:
    QString text_;
    QByteArray asciiFolded_; // the text case-folded, when that is ASCII
    bool foldsToAscii_ = false;
};

} // namespace kelvarin
