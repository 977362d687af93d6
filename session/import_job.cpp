/*
 * Planning and running share one pattern: each packs its work into a lambda and passes it to
 * startThread, which keeps a single thread, so a second job blocks its caller until the first has
 * ended. The lambdas hold copies of their arguments and share the atomic cancel flag with the
 * calling thread.
 */
#include "session/import_job.h"

#include <QMetaObject>

namespace kelvarin {

ImportJob::ImportJob(QObject* parent)
    : QObject(parent) {}

ImportJob::~ImportJob() {
    // The work uses this object's members, so the thread must end before they are destroyed;
    // cancelling first shortens the wait.
    cancel();
    if (thread_)
        thread_->wait();
}

void ImportJob::startThread(std::function<void()> work) {
    if (thread_)
        thread_->wait();
    // Cleared after the wait, since clearing it earlier would let a cancelled job carry on.
    cancelled_ = false;
    thread_.reset(QThread::create(std::move(work)));
    thread_->start();
}

// The signals are sent from the job's thread; Qt queues them to the
// receivers' thread.
void ImportJob::plan(const QStringList& paths, const QString& gamesFolder) {
    startThread([this, paths, gamesFolder] {
        QList<ImportPlan> plans;
        const Cancelled cancelled = [this] { return cancelled_.load(); };
        for (qsizetype i = 0; i < paths.size() && !cancelled_; ++i) {
            Q_EMIT progressed(i, paths.size(), paths[i]);
            plans += planImport(paths[i], gamesFolder, cancelled);
        }
        // A cancelled job still answers, with an empty list instead of partial plans.
        Q_EMIT planned(cancelled_ ? QList<ImportPlan>() : plans);
    });
}

void ImportJob::run(const ProjectStore& store, const QList<ImportPlan>& plans) {
    startThread([this, store, plans] {
        const ImportOutcome outcome =
            runImport(store, plans, [this, &plans](qsizetype plan, qint64, qint64) {
                Q_EMIT progressed(plan, plans.size(), plans[plan].source);
                return !cancelled_.load();
            });
        Q_EMIT finished(outcome);
    });
}

} // namespace kelvarin
