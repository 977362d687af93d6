#pragma once
// An import checked by the emulator before anything is written: the
// emulator runs headless twice, once on the original configuration files as
// their launcher passes them (in its working directory) and once on the
// project as Start would run it, and each run tells every value it applies
// (`config -get` of every key it reads), its drives (`mount`, a `dir` of
// each) and the program it would start. What differs is named. Programs do
// not run: each line that would start one records where and what instead.

#include "import/import_planner.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvarin {

struct VerifySetup {
    QString program;    // the emulator the project will run, a path or a name on the search path
    QString dataFolder; // where Start runs it
};

struct ImportVerification {
    QString failure;         // why there is no answer; empty when both runs answered
    QStringList differences; // e.g. "cycles: the original gets auto, the project 40000"

    bool verified() const { return failure.isEmpty(); }
    bool agrees() const { return verified() && differences.isEmpty(); }
};

// Whether a plan is checked: it is made from configuration files and can be
// imported. Plain game folders have nothing to compare.
bool needsVerification(const ImportPlan& plan);

// The plan given the values its emulator `program` uses (asked of it once
// per executable) for the keys its files do not set; unchanged when the
// emulator cannot be asked.
void learnEmulatorDefaults(ImportPlan& plan, const QString& program);

// `cancelled`, when given, ends the runs early; the verification then fails.
ImportVerification verifyImport(const ImportPlan& plan, const VerifySetup& setup,
                                const std::function<bool()>& cancelled = {});

} // namespace kelvarin
