#pragma once
// An import run beside the window's event loop: the paths are planned, and
// the confirmed plans carried out, on a thread of their own, so the window
// stays responsive; progress is reported (at most every few hundredths of a
// second), and cancel stops the work at the next file or block (a cancelled
// run creates nothing).

#include "import/import_run.h"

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
    // Carries out the plans into `store`'s data folder; finished() follows.
    void run(const ProjectStore& store, const QList<ImportPlan>& plans);
    void cancel() { cancelled_ = true; }

Q_SIGNALS:
    void progressed(qsizetype done, qsizetype total, const QString& what);
    void planned(const QList<ImportPlan>& plans);
    void finished(const ImportOutcome& outcome);

private:
    void startThread(std::function<void()> work);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancelled_ = false;
};

} // namespace kelvarin
