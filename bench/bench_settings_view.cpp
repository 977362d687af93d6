// The settings view with a large key list (600 keys, as Staging and DOSBox-X
// report several hundred), beside the floors measured in the same run:
// opening the view against building a window of as many plain labels, and a
// keystroke in its search field against a plain substring scan of the key
// names and help texts. Each case also reports the longest single run, the
// longest the event loop was blocked by it ("longest_ms").

#include "bench_ratios.h"
#include "dialogs/settings_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

using namespace kelvarin;

namespace {

constexpr int keyCount = 600;

// Keys in 30 sections, each with two lines of help; every third lists words.
const LearnedConfiguration& sample() {
    static const LearnedConfiguration learned = [] {
        LearnedConfiguration made;
        for (int i = 0; i < keyCount; ++i) {
            const QByteArray number = QByteArray::number(i);
            made.keys.append(
                {"section" + QByteArray::number(i / 20), "key_" + number, "value" + number,
                 QStringLiteral("Help of key %1: what the emulator does with it, and when.\n"
                                "A second line of help for key %1, as long help texts go on.")
                     .arg(i),
                 i % 3 == 0 ? QByteArrayList{"auto", "on", "off", "value" + number}
                            : QByteArrayList{}});
        }
        return made;
    }();
    return learned;
}

// A tenth of the keys set in the project's file.
QByteArray projectFile() {
    QByteArray file;
    for (int i = 0; i < keyCount; i += 10)
        file +=
            "[section" + QByteArray::number(i / 20) + "]\nkey_" + QByteArray::number(i) + "=set\n";
    return file;
}

// Runs `step` once per iteration, its time the iteration's, and reports the
// longest one.
template <typename Step> void timed(benchmark::State& state, Step step) {
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        longest = std::max(longest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_ms"] = longest;
}

void BM_OpenPlainLabels(benchmark::State& state) {
    timed(state, [] {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        for (const LearnedKey& key : sample().keys)
            layout->addWidget(new QLabel(QString::fromUtf8(key.key), &window));
        window.show();
        QApplication::processEvents();
    });
}

void BM_OpenSettingsView(benchmark::State& state) {
    const QByteArray file = projectFile();
    timed(state, [&file] {
        SettingsView view(QStringLiteral("game"), QStringLiteral("DOSBox"),
                          SettingsTable(sample(), file));
        view.show();
        QApplication::processEvents();
    });
}

// Each keystroke narrows or widens the search by one letter.
const QStringList keystrokes{QStringLiteral("k"),     QStringLiteral("ke"),
                             QStringLiteral("key_1"), QStringLiteral("key_12"),
                             QStringLiteral("key_1"), QStringLiteral("ke")};

void BM_ScanFloor(benchmark::State& state) {
    QStringList haystacks;
    for (const LearnedKey& key : sample().keys)
        haystacks << QString::fromUtf8(key.key) + QLatin1Char(' ') + key.help;
    qsizetype stroke = 0;
    timed(state, [&] {
        const QString& needle = keystrokes[stroke++ % keystrokes.size()];
        int found = 0;
        for (const QString& text : haystacks)
            found += text.contains(needle, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    });
}

void BM_SearchKeystroke(benchmark::State& state) {
    SettingsView view(QStringLiteral("game"), QStringLiteral("DOSBox"),
                      SettingsTable(sample(), projectFile()));
    view.show();
    QApplication::processEvents();
    auto* search = view.findChild<QLineEdit*>(QLatin1String(SettingsView::ObjectNames::search));
    qsizetype stroke = 0;
    timed(state, [&] {
        search->setText(keystrokes[stroke++ % keystrokes.size()]);
        QApplication::processEvents();
    });
}

} // namespace

BENCHMARK(BM_OpenPlainLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kelvarin::bench::runWithRatios(argc, argv,
                                          {{"BM_OpenSettingsView", "BM_OpenPlainLabels", 2.0},
                                           {"BM_SearchKeystroke", "BM_ScanFloor", 2.0}});
}
