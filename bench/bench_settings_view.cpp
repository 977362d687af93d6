// The settings view with a large key list (600 keys, as Staging and DOSBox-X
// report several hundred), beside floors measured in the same run:
// - opening the view (building its table from the key list and the project's
//   file, showing it and painting its first frame) against building as many
//   plain labels, one per key, in a scrolled window of the view's size, shown
//   and painted the same way (goal: at most 2 times);
// - one keystroke in its search field (the key event and all it does at
//   once: the search, the filtering and the table told which rows remain)
//   against a plain case-insensitive substring scan of the key names and
//   help texts for the same text (goal: at most 2 times);
// - for information, the same keystroke with the work it leaves to the
//   event loop (the table's relayout and the repaint of the window) against
//   a keystroke in a plain line edit with its repaint.
// Every step runs on the event loop's thread from start to end, so a step's
// time is how long the event loop was blocked by it: each case reports its
// longest step ("longest_ms"), and the longest of all runs is printed last.

#include "bench_ratios.h"
#include "dialogs/settings_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace kelvarin;

namespace {

constexpr int keyCount = 600;
// The size SettingsView opens at.
constexpr QSize windowSize(720, 520);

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

// The longest step of each case over all its runs, in milliseconds.
std::map<std::string, double>& longestSteps() {
    static std::map<std::string, double> steps;
    return steps;
}

// Runs `step` once per iteration, its time the iteration's, and reports the
// longest one, also as the longest so far of the case `name`.
template <typename Step> void timed(benchmark::State& state, const char* name, Step step) {
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        longest = std::max(longest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_ms"] = longest;
    double& overall = longestSteps()[name];
    overall = std::max(overall, longest);
}

// Shows the window and lets the event loop paint its first frame.
void showAndPaint(QWidget& window) {
    window.show();
    QApplication::processEvents();
}

void BM_OpenPlainLabels(benchmark::State& state) {
    timed(state, "open plain labels", [] {
        QWidget window;
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* labels = new QWidget;
        auto* column = new QVBoxLayout(labels);
        for (const LearnedKey& key : sample().keys)
            column->addWidget(new QLabel(QString::fromUtf8(key.key), labels));
        scroll->setWidget(labels);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.resize(windowSize);
        showAndPaint(window);
    });
}

void BM_OpenSettingsView(benchmark::State& state) {
    const QByteArray file = projectFile();
    timed(state, "open settings view", [&file] {
        SettingsView view(QStringLiteral("game"), QStringLiteral("DOSBox"),
                          SettingsTable(sample(), file, Dosbox074));
        if (view.size() != windowSize)
            qFatal("the settings view no longer opens at the floor's size");
        showAndPaint(view);
    });
}

// One keystroke each: "key_12" typed letter by letter, then erased the same way.
struct Keystroke {
    Qt::Key key;
    QString typed;  // the text the key types; empty for Backspace
    QString needle; // the search text after it
};

const QList<Keystroke>& keystrokes() {
    static const QList<Keystroke> strokes = [] {
        const QString word = QStringLiteral("key_12");
        QList<Keystroke> made;
        for (qsizetype i = 0; i < word.size(); ++i)
            made.append(
                {Qt::Key(word.at(i).toUpper().unicode()), word.mid(i, 1), word.left(i + 1)});
        for (qsizetype i = word.size() - 1; i >= 0; --i)
            made.append({Qt::Key_Backspace, QString(), word.left(i)});
        return made;
    }();
    return strokes;
}

void BM_ScanFloor(benchmark::State& state) {
    QStringList haystacks;
    for (const LearnedKey& key : sample().keys)
        haystacks << QString::fromUtf8(key.key) + QLatin1Char(' ') + key.help;
    qsizetype stroke = 0;
    timed(state, "scan floor", [&] {
        const QString& needle = keystrokes()[stroke++ % keystrokes().size()].needle;
        int found = 0;
        for (const QString& text : haystacks)
            found += text.contains(needle, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    });
}

// Sends the keystroke to `edit` as a user's key press and release.
void press(QWidget* edit, const Keystroke& key) {
    QKeyEvent press(QEvent::KeyPress, key.key, Qt::NoModifier, key.typed);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key.key, Qt::NoModifier, key.typed);
    QApplication::sendEvent(edit, &release);
}

// The keystrokes one after another into the search field of an open
// settings view, or of a plain line edit, each also repainted if `repainted`.
void typeInto(benchmark::State& state, const char* name, bool plainEdit, bool repainted) {
    SettingsView view(QStringLiteral("game"), QStringLiteral("DOSBox"),
                      SettingsTable(sample(), projectFile(), Dosbox074));
    QLineEdit plain;
    plain.resize(windowSize.width(), plain.sizeHint().height());
    QWidget& window = plainEdit ? static_cast<QWidget&>(plain) : view;
    showAndPaint(window);
    auto* search =
        plainEdit ? &plain
                  : view.findChild<QLineEdit*>(QLatin1String(SettingsView::ObjectNames::search));
    search->setFocus();
    qsizetype stroke = 0;
    timed(state, name, [&] {
        press(search, keystrokes()[stroke++ % keystrokes().size()]);
        if (repainted)
            QApplication::processEvents();
    });
    QApplication::processEvents();
    if (search->text() != keystrokes()[(stroke - 1) % keystrokes().size()].needle)
        state.SkipWithError("the keystrokes did not type the search text");
}

void BM_SearchKeystroke(benchmark::State& state) {
    typeInto(state, "search keystroke", false, false);
}

void BM_SearchKeystrokeRepainted(benchmark::State& state) {
    typeInto(state, "search keystroke repainted", false, true);
}

void BM_PlainEditKeystrokeRepainted(benchmark::State& state) {
    typeInto(state, "plain edit keystroke repainted", true, true);
}

} // namespace

BENCHMARK(BM_OpenPlainLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSettingsView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchKeystrokeRepainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainEditKeystrokeRepainted)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int status = kelvarin::bench::runWithRatios(
        argc, argv,
        {{"BM_OpenSettingsView", "BM_OpenPlainLabels", 2.0},
         {"BM_SearchKeystroke", "BM_ScanFloor", 2.0},
         {"BM_SearchKeystrokeRepainted", "BM_PlainEditKeystrokeRepainted", 0}});
    std::printf("longest time the event loop was blocked, over all runs:\n");
    for (const auto& [name, milliseconds] : longestSteps())
        std::printf("  %-32s %8.3f ms\n", name.c_str(), milliseconds);
    return status;
}
