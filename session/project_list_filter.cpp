#include "session/project_list_filter.h"

#include "store/list_file.h"
#include "store/project_name.h"

#include <QtEndian>
#include <algorithm>
#include <numeric>

namespace kelvarin {

namespace {

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether any byte is outside ASCII, tested eight at a time.
bool holdsNonAscii(QByteArrayView bytes) {
    constexpr quint64 highBits = 0x8080808080808080u;
    qsizetype at = 0;
    for (; bytes.size() - at >= 8; at += 8) {
        if ((qFromUnaligned<quint64>(bytes.data() + at) & highBits) != 0)
            return true;
    }
    for (; at < bytes.size(); ++at) {
        if (static_cast<uchar>(bytes[at]) >= 0x80)
            return true;
    }
    return false;
}

char foldedAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `folded` is lower case.
bool asciiContains(QByteArrayView text, QByteArrayView folded) {
    if (folded.isEmpty())
        return true;
    const char first = folded.front();
    const qsizetype rest = folded.size() - 1;
    for (qsizetype at = 0; at + rest < text.size(); ++at) {
        if (foldedAscii(text[at]) == first &&
            qstrnicmp(text.data() + at + 1, rest, folded.data() + 1, rest) == 0)
            return true;
    }
    return false;
}

} // namespace

// ASCII letters fold to ASCII letters, so a text whose folding is not ASCII
// is in no ASCII entry.
EntryNameMatcher::EntryNameMatcher(const QString& text)
    : text_(text) {
    const QString folded = text.toCaseFolded();
    foldsToAscii_ = isAscii(folded);
    if (foldsToAscii_)
        asciiFolded_ = folded.toLatin1();
}

bool EntryNameMatcher::matches(QByteArrayView entry) const {
    if (const qsizetype nul = entry.indexOf('\0'); nul >= 0)
        entry = entry.first(nul);
    if (!holdsNonAscii(entry))
        return foldsToAscii_ && asciiContains(entry, asciiFolded_);
    return entryName(entry.toByteArray()).contains(text_, Qt::CaseInsensitive);
}

ProjectListFilter::ProjectListFilter(ProjectListModel* source, QObject* parent)
    : QAbstractListModel(parent)
    , source_(source) {
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, &ProjectListFilter::runStep);
    // The rows found refer to the list as it was: a new list is matched at
    // once, so that the highlight the session asks for next finds its row.
    connect(source_, &QAbstractItemModel::modelReset, this, [this] {
        restart();
        finishFiltering();
    });
}

int ProjectListFilter::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return showsAll_ ? source_->rowCount() : static_cast<int>(rows_.size());
}

QVariant ProjectListFilter::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const QModelIndex shown = source_->index(sourceRow(index.row()));
    return source_->data(shown, role == Qt::ToolTipRole ? Qt::DisplayRole : role);
}

void ProjectListFilter::setFilterText(const QString& text) {
    if (text == filterText_)
        return;
    filterText_ = text;
    restart();
    stepTimer_.start();
}

void ProjectListFilter::setSortedByName(bool sorted) {
    if (sorted == sortedByName_)
        return;
    sortedByName_ = sorted;
    restart();
    finishFiltering();
}

void ProjectListFilter::finishFiltering() {
    while (isFiltering())
        runStep();
}

int ProjectListFilter::sourceRow(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return showsAll_ ? row : rows_[row];
}

int ProjectListFilter::rowOf(int sourceRow) const {
    if (sourceRow < 0 || sourceRow >= source_->rowCount())
        return -1;
    if (showsAll_)
        return sourceRow;
    const qsizetype found = sortedByName_
                                ? rows_.indexOf(sourceRow)
                                : std::ranges::lower_bound(rows_, sourceRow) - rows_.begin();
    return found < rows_.size() && rows_[found] == sourceRow ? static_cast<int>(found) : -1;
}

void ProjectListFilter::restart() {
    nextLine_ = 0;
    nextRow_ = 0;
    found_.clear();
    foundNames_.clear();
    stepTimer_.start();
}

void ProjectListFilter::runStep() {
    if (matchesAll()) {
        publish();
        return;
    }
    const QByteArrayView text = source_->listText();
    const EntryNameMatcher matcher(filterText_);
    int left = rowsPerStep;
    bool lastLine = true;
    forEachListLine(text, nextLine_, [&](const LineSpan& line) {
        if (left-- == 0) {
            lastLine = false;
            return false;
        }
        const QByteArrayView entry = listEntry(text, line);
        if (matcher.matches(entry)) {
            found_.append(nextRow_);
            if (sortedByName_)
                foundNames_.append(ProjectListModel::shownText(entry));
        }
        ++nextRow_;
        nextLine_ = line.end;
        return true;
    });
    if (lastLine)
        publish();
}

// Sorted names compare as file names do; equal ones keep the stored order.
void ProjectListFilter::publish() {
    stepTimer_.stop();
    if (sortedByName_) {
        QList<int> order(found_.size());
        std::iota(order.begin(), order.end(), 0);
        std::ranges::stable_sort(order, [this](int left, int right) {
            return foundNames_[left].compare(foundNames_[right], Qt::CaseInsensitive) < 0;
        });
        for (int& at : order)
            at = found_[at];
        found_ = std::move(order);
    }
    beginResetModel();
    showsAll_ = matchesAll();
    rows_ = std::move(found_);
    found_.clear();
    foundNames_.clear();
    endResetModel();
    Q_EMIT rowsReplaced();
}

} // namespace kelvarin
