#pragma once
// A data folder at the size the scale benchmarks ask for, as the program
// leaves one after years of use: a project list of many entries, a project
// index with a section for each saved project (its target and its language
// flag, set for every other project), and a configuration file for each
// saved project. A few projects were never saved: they have a list entry
// only. Counted from the end of the list, the project at 1 and every
// 10,000th after it were never saved, and the language flag is set for the
// last project and every second one before it.

#include <QString>
#include <QTemporaryDir>

namespace kelvarin::bench {

struct ScaleShape {
    int projects = 100'000;
    // [default] file=1 and lang=1: the start-up then ticks both flag boxes,
    // whose handlers store the flags.
    bool defaultFlagsSet = false;
    // Without them the config folder holds default.ini only, which is all a
    // start-up reads there.
    bool projectConfigFiles = true;
};

class ScaleDataFolder {
public:
    explicit ScaleDataFolder(const ScaleShape& shape);

    QString path() const { return dir_.path(); }
    QString indexPath() const;
    QString configPath(int project) const;
    int projects() const { return shape_.projects; }

    // The list row of the project `fromEnd` rows before the last.
    int rowFromEnd(int fromEnd) const { return shape_.projects - 1 - fromEnd; }
    static bool saved(int fromEnd) { return fromEnd % 10'000 != 1; }
    static bool usesLanguage(int fromEnd) { return fromEnd % 2 == 0; }

private:
    ScaleShape shape_;
    QTemporaryDir dir_;
};

QString scaleProjectName(int row);

} // namespace kelvarin::bench
