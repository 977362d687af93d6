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

constexpr quint64 everyByte = 0x0101010101010101u;
constexpr quint64 highBits = 0x8080808080808080u;

// Whether a byte of `word` is below `limit` (at most 0x80); bytes outside
// ASCII are not counted.
bool holdsByteBelow(quint64 word, quint64 limit) {
    return ((word - everyByte * limit) & ~word & highBits) != 0;
}

bool holdsByte(quint64 word, uchar byte) {
    return holdsByteBelow(word ^ (everyByte * byte), 1);
}

// Whether any byte is outside ASCII, tested eight at a time.
bool holdsNonAscii(QByteArrayView bytes) {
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
    // A text with a line break is in no entry; the byte scan must not find
    // it across two.
    foldsToAscii_ = isAscii(folded) && !folded.contains(u'\r') && !folded.contains(u'\n');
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

// Each byte is looked at once: for a line end, for a byte outside ASCII
// (such a line is decoded and matched as text), for a NUL byte (the name
// shown ends there) and for the start of the folded text. Eight bytes that
// hold none of them are passed with one test.
void EntryNameMatcher::matchLines(QByteArrayView text, qsizetype& at, int& row, int lines,
                                  const std::function<void(int, QByteArrayView)>& matched) const {
    const char* const bytes = text.data();
    const qsizetype size = text.size();
    const bool matchesAny = text_.isEmpty();
    const bool searches = foldsToAscii_ && !matchesAny;
    // The folded text's first byte in both letter cases; a letter's two
    // cases differ only in the bit 0x20.
    const char first = searches ? asciiFolded_.front() : '\0';
    const bool firstIsLetter = first >= 'a' && first <= 'z';
    const char firstUpper = firstIsLetter ? static_cast<char>(first - 'a' + 'A') : first;
    const quint64 caseBits = firstIsLetter ? everyByte * 0x20 : 0;
    const qsizetype rest = asciiFolded_.size() - 1;
    for (; lines > 0 && at < size; --lines, ++row) {
        const qsizetype begin = at;
        bool found = matchesAny;
        bool looking = searches;
        bool wide = false;
        bool ended = false;
        while (!ended && at < size) {
            for (; size - at >= 8; at += 8) {
                const quint64 word = qFromUnaligned<quint64>(bytes + at);
                if ((word & highBits) != 0 || holdsByteBelow(word, 0x20) ||
                    (looking && holdsByte(word | caseBits, static_cast<uchar>(first))))
                    break;
            }
            for (const qsizetype stop = std::min(at + 8, size); at < stop; ++at) {
                const char c = bytes[at];
                // One test passes the printable ASCII bytes, nearly all of them.
                if (static_cast<uchar>(c - 0x20) >= 0x5f) {
                    if (c == '\r' || c == '\n') {
                        ended = true;
                        break;
                    }
                    wide = wide || static_cast<uchar>(c) >= 0x80;
                    looking = looking && c != '\0';
                } else if (looking && (c == first || c == firstUpper) && at + rest < size &&
                           qstrnicmp(bytes + at + 1, rest, asciiFolded_.constData() + 1, rest) ==
                               0) {
                    found = true;
                    looking = false;
                }
            }
        }
        const QByteArrayView entry(bytes + begin, at - begin);
        if (at < size)
            at += bytes[at] == '\r' && at + 1 < size && bytes[at + 1] == '\n' ? 2 : 1;
        if (wide && !matchesAny)
            found = matches(entry);
        if (found)
            matched(row, entry);
    }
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
    EntryNameMatcher(filterText_)
        .matchLines(text, nextLine_, nextRow_, rowsPerStep, [this](int row, QByteArrayView entry) {
            found_.append(row);
            if (sortedByName_)
                foundNames_.append(ProjectListModel::shownText(entry));
        });
    if (nextLine_ >= text.size())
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
