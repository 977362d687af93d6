#pragma once
// Counts the files renamed into a folder while it lives, by name: every
// atomic replace of a file ends in one such rename, so a test can tell how
// many times one user action wrote each file. Linux only (inotify). The
// renames away from the temporaries are watched too: the kernel merges an
// event into the one before it when both are the same, so two renames onto
// one name in a row would count once.

#include <QFile>
#include <QMap>
#include <QString>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kelvarin::test {

class ReplacementCounter {
public:
    explicit ReplacementCounter(const QString& folder)
        : events_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (events_ < 0 || inotify_add_watch(events_, QFile::encodeName(folder).constData(),
                                             IN_MOVED_FROM | IN_MOVED_TO) < 0)
            qFatal("cannot watch %s", qPrintable(folder));
    }
    ~ReplacementCounter() { close(events_); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // The renames onto each name so far.
    QMap<QString, int> counts() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size; (size = read(events_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_MOVED_TO)
                    ++counts_[QFile::decodeName(event->name)];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts_;
    }

private:
    int events_;
    QMap<QString, int> counts_;
};

} // namespace kelvarin::test
