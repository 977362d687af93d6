#pragma once
// A data folder at the size the scale benchmarks ask for: a project list of
// many entries, a project index with one section per project, and the
// configuration files of "default" and of the last project. No projects
// make an empty list and an index of the shared sections only.

#include <QString>
#include <QTemporaryDir>

namespace kelvarin::bench {

struct ScaleShape {
    int projects = 100'000;
    // [default] file=1 and lang=1: the start-up then ticks both flag boxes,
    // whose handlers write the flags back into the index.
    bool defaultFlagsSet = false;
};

class ScaleDataFolder {
public:
    explicit ScaleDataFolder(const ScaleShape& shape);

    QString path() const { return dir_.path(); }
    QString indexPath() const;
    int projects() const { return shape_.projects; }
    QString lastProject() const;

private:
    ScaleShape shape_;
    QTemporaryDir dir_;
};

QString scaleProjectName(int index);

} // namespace kelvarin::bench
