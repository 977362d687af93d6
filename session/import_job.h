#pragma once
// An import run beside the window's event loop: the paths are planned, and
// the confirmed plans carried out, on a thread of their own, so the window
// stays responsive; progress is reported (at most every few hundredths of a
// second), and cancel stops the work at the next file or block (a cancelled
// run creates nothing).

#include "import/import_verify.h"
#include "session/project_imports.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace kelvarin {

class ImportJob : public QObject {
    Q_OBJECT
public:
    explicit ImportJob(QObject* parent = nullptr);
    ~ImportJob() override; // cancels and waits for the thread

    bool isRunning() const { return thread_ && thread_->isRunning(); }
    // Plans `paths`; planned() follows.
    void plan(const QStringList& paths, const QString& gamesFolder);
    // Carries out the plans into the data folder of `paths`; finished() follows.
    void run(const StorePaths& paths, const QList<ImportPlan>& plans);
    // Verifies the plans that need it, one after the other, each with the
    // setup of the same index, after giving it its emulator's own values for
    // the keys its files do not set; verified() follows for each with the
    // plan so completed, then verifyEnded().
    void verify(const QList<ImportPlan>& plans, const QList<VerifySetup>& setups);
    void cancel() { cancelled_ = true; }

Q_SIGNALS:
    void progressed(qsizetype done, qsizetype total, const QString& what);
    void planned(const QList<ImportPlan>& plans);
    void finished(const ImportOutcome& outcome);
    void verified(qsizetype index, const ImportPlan& plan, const ImportVerification& verification);
    void verifyEnded(bool cancelled);

private:
    void startThread(std::function<void()> work);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancelled_ = false;
};

} // namespace kelvarin
