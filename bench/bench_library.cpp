// The library at 10,000 projects, each with a 320 x 200 screenshot in its
// capture folder, beside the same window showing text only, both measured
// in the same run:
// - opening the library until its first page is shown (with its pictures,
//   from the cache) beside opening it without pictures (goal: at most 2
//   times);
// - a page of scrolling until the page is shown, the same way (goal: at
//   most 2 times);
// - a filter keystroke beside the project list's (goal: at most 2 times);
// - the peak resident memory of a library scrolled through every project,
//   beside the same without pictures (goal: at most 1.5 times), each in a
//   process of its own;
// - reported, not judged: the first opening with an empty cache, scrolled
//   through every project, each page waiting for its pictures to be scaled
//   on the workers, and the longest the event loop was blocked meanwhile.
// KELVARIN_BENCH_LIBRARY_PROJECTS sets the count (the one-shot run: 300).

#include "bench_ratios.h"
#include "library_window/library_window.h"
#include "session/project_list_filter.h"
#include "store/file_io.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelvarin;

namespace {

int projectCount() {
    return bench::countFromEnvironment("KELVARIN_BENCH_LIBRARY_PROJECTS", 10'000);
}

// Names of mixed case and length; one in a hundred holds "Keen".
QByteArray projectName(int i) {
    static const char* const words[] = {"Adventure", "Quest", "DOOM", "Space", "Legend", "Pinball"};
    return QByteArray(words[i % 6]) + (i % 100 == 42 ? " Commander Keen " : " of the Island ") +
           QByteArray::number(i);
}

// A screenshot as a game leaves one: a gradient with a few shapes, so that
// its PNG is of a common size, not a flat colour's.
QByteArray screenshot(int i) {
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 320, 200);
    sky.setColorAt(0, QColor::fromHsv(i * 7 % 360, 200, 120));
    sky.setColorAt(1, QColor::fromHsv(i * 13 % 360, 150, 230));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRect(i % 200, 60, 80, 80));
    painter.drawRect(QRect(40, i % 120, 240, 30));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

struct LibraryFolder {
    QTemporaryDir dir;
    QTemporaryDir cache;
    QByteArray listText;

    LibraryFolder() {
        QDir(dir.path()).mkpath(QStringLiteral("config"));
        QByteArray index;
        for (int i = 0; i < projectCount(); ++i) {
            const QByteArray name = projectName(i);
            const QString game = dir.filePath(QStringLiteral("games/%1").arg(i));
            QDir().mkpath(game);
            replaceFile(game + QStringLiteral("/GAME.EXE"), "MZ", Sync::NotNeeded);
            listText += name + "\r\n";
            index += "[" + name + "]\r\nfiledir=" + QFile::encodeName(game) + "/GAME.EXE\r\n";
        }
        writeScreenshots();
        replaceFile(dir.filePath(QStringLiteral("projekt.dat")), listText, Sync::NotNeeded);
        replaceFile(dir.filePath(QStringLiteral("projekt.INI")), index, Sync::NotNeeded);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }
    StorePaths paths() const { return StorePaths::fromStartDir(dir.path()); }

    // In a process of its own: Qt's image code starts threads that a
    // process forked later would lack.
    void writeScreenshots() const {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0; i < projectCount(); ++i) {
                const QString captures =
                    dir.filePath(QStringLiteral("captures/") + QString::fromLatin1(projectName(i)));
                QDir().mkpath(captures);
                replaceFile(captures + QStringLiteral("/game_000.png"), screenshot(i),
                            Sync::NotNeeded);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
};

LibraryFolder& folder() {
    static LibraryFolder made;
    return made;
}

qint64 threadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The library on the data folder's list, at about a maximised window's size.
struct OpenLibrary {
    explicit OpenLibrary(bool withPictures)
        : pictures(withPictures) {
        list.setListText(folder().listText);
        window.findChild<QCheckBox*>(QLatin1String(LibraryWindow::ObjectNames::picturesBox))
            ->setChecked(pictures);
        window.resize(1200, 900);
        window.show();
        grid = window.findChild<QListView*>(QLatin1String(LibraryWindow::ObjectNames::grid));
    }
    // The rows the grid shows now.
    std::pair<int, int> shownRows() const {
        const QRect area = grid->viewport()->rect();
        const int first = grid->indexAt(area.topLeft() + QPoint(8, 8)).row();
        int last = first;
        while (last + 1 < grid->model()->rowCount() &&
               grid->visualRect(grid->model()->index(last + 1, 0)).intersects(area))
            ++last;
        return {first, last};
    }
    bool pageShown() {
        if (!window.library().factsRead())
            return false;
        if (!pictures)
            return true;
        const auto [first, last] = shownRows();
        for (int row = first; row <= last; ++row)
            if (grid->model()->index(row, 0).data(Qt::DecorationRole).isNull())
                return false;
        return true;
    }
    // Returns to the event loop until the page is shown and painted; the
    // longest turn, in thread time.
    qint64 settle() {
        qint64 longest = 0;
        const auto turn = [&longest] {
            const qint64 start = threadNanoseconds();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, threadNanoseconds() - start);
        };
        do
            turn();
        while (!pageShown());
        turn();
        return longest;
    }
    void scrollOnePage() {
        QScrollBar* bar = grid->verticalScrollBar();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        settle();
    }
    void scrollThroughAll() {
        QScrollBar* bar = grid->verticalScrollBar();
        for (bar->setValue(0); bar->value() < bar->maximum();) {
            bar->setValue(bar->value() + bar->pageStep());
            settle();
        }
    }

    bool pictures;
    ProjectListModel list;
    LibraryWindow window{&list, folder().paths(), {}};
    QListView* grid = nullptr;
};

void openLibrary(benchmark::State& state) {
    const bool pictures = state.range(0) != 0;
    std::optional<OpenLibrary> library;
    for (auto _ : state) {
        library.emplace(pictures);
        library->settle();
        // Closing is not part of the opening.
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}

void scrollPage(benchmark::State& state) {
    OpenLibrary library(state.range(0) != 0);
    library.settle();
    for (auto _ : state)
        library.scrollOnePage();
}

const QString typed[] = {QStringLiteral("keen"), QStringLiteral("keeN")};

void libraryKeystroke(benchmark::State& state) {
    ProjectListModel list;
    list.setListText(folder().listText);
    LibraryModel library(&list, folder().paths(), PictureCache(QString(), {160, 100}));
    ShownLibrary shown(&library);
    int second = 0;
    for (auto _ : state) {
        shown.setFilterText(typed[second]);
        second ^= 1;
    }
}

void listKeystroke(benchmark::State& state) {
    ProjectListModel list;
    list.setListText(folder().listText);
    ProjectListFilter filter(&list);
    int second = 0;
    for (auto _ : state) {
        filter.setFilterText(typed[second]);
        filter.finishFiltering();
        second ^= 1;
    }
}

// The peak resident memory, in KiB, of a process that scrolls a library
// through every project.
double scrolledPeakKiB(bool pictures) {
    const pid_t child = ::fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "bench_library";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        OpenLibrary(pictures).scrollThroughAll();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

// The first opening with an empty cache, scrolled to the end, in a process
// of its own: the milliseconds it takes and the longest turn of the event
// loop, written into `report`.
void coldScaling(const QString& report) {
    const pid_t child = ::fork();
    if (child == 0) {
        int argc = 1;
        char name[] = "bench_library";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        QElapsedTimer clock;
        clock.start();
        OpenLibrary library(true);
        qint64 longest = library.settle();
        QScrollBar* bar = library.grid->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            longest = std::max(longest, library.settle());
        }
        const QByteArray text =
            QByteArray::number(clock.elapsed()) + ' ' + QByteArray::number(double(longest) / 1e6);
        replaceFile(report, text, Sync::NotNeeded);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

BENCHMARK(openLibrary)->ArgName("pictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(scrollPage)->ArgName("pictures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(libraryKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(listKeystroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    folder(); // made before any process forks
    const QString report = folder().cache.filePath(QStringLiteral("cold.txt"));
    coldScaling(report);
    bench::RatioRow memory{
        "peak resident memory/pictures", {}, "peak resident memory/text", {}, 1.5, "KiB"};
    for (int run = 0; run < 3; ++run) {
        memory.floorRuns.push_back(scrolledPeakKiB(false));
        memory.figureRuns.push_back(scrolledPeakKiB(true));
    }

    QApplication app(argc, argv);
    const int status =
        bench::runWithRatios(argc, argv,
                             {{"openLibrary/pictures:1", "openLibrary/pictures:0", 2},
                              {"scrollPage/pictures:1", "scrollPage/pictures:0", 2},
                              {"libraryKeystroke", "listKeystroke", 2}});
    bench::printRatioTable({memory});
    const QList<QByteArray> cold = readWholeFile(report).value_or(QByteArray()).split(' ');
    if (cold.size() == 2)
        std::printf("First opening with an empty cache, scrolled through %d projects: %s ms to "
                    "scale every picture; the event loop was blocked at most %s ms.\n",
                    projectCount(), cold[0].constData(), cold[1].constData());
    else
        std::printf("ERROR OCCURRED: the cold-cache run reported nothing\n");
    return status;
}
