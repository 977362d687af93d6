#include "session/import_job.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace kelvarin {

namespace {

// Progress reaches the window at most this often: a signal per plan would
// queue thousands of events, which the window's loop takes in one go.
constexpr qint64 progressIntervalMs = 25;

// Whether a report is due now; the first always is.
class ProgressPace {
public:
    bool due() {
        if (since_.isValid() && since_.elapsed() < progressIntervalMs)
            return false;
        since_.start();
        return true;
    }

private:
    QElapsedTimer since_;
};

} // namespace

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
        ProgressPace pace;
        const QList<ImportPlan> plans = planImports(
            paths, gamesFolder, [this] { return cancelled_.load(); },
            [this, &paths, &pace](qsizetype done, const QString& path) {
                if (pace.due())
                    Q_EMIT progressed(done, paths.size(), path);
            });
        Q_EMIT planned(cancelled_ ? QList<ImportPlan>() : plans);
    });
}

void ImportJob::run(const StorePaths& paths, const QList<ImportPlan>& plans) {
    startThread([this, paths, plans] {
        ProgressPace pace;
        const ImportOutcome outcome =
            runImports(paths, plans, [this, &plans, &pace](qsizetype plan, qint64, qint64) {
                if (pace.due())
                    Q_EMIT progressed(plan, plans.size(), plans[plan].source);
                return !cancelled_.load();
            });
        Q_EMIT finished(outcome);
    });
}

void ImportJob::verify(const QList<ImportPlan>& plans, const QList<VerifySetup>& setups) {
    startThread([this, plans, setups] {
        const auto cancelled = [this] { return cancelled_.load(); };
        for (qsizetype i = 0; i < plans.size() && !cancelled_; ++i) {
            if (!needsVerification(plans[i]))
                continue;
            Q_EMIT progressed(i, plans.size(), plans[i].source);
            ImportPlan plan = plans[i];
            learnEmulatorDefaults(plan, setups[i].program);
            const ImportVerification verification = verifyImport(plan, setups[i], cancelled);
            if (!cancelled_)
                Q_EMIT verified(i, plan, verification);
        }
        Q_EMIT verifyEnded(cancelled_);
    });
}

} // namespace kelvarin
