#pragma once
// Launch files live in the per-user cache folder, one per launch: written
// atomically, removed when their emulator has ended.

#include <QByteArray>
#include <QString>

namespace kelvarin {

class LaunchFiles {
public:
    // The path of a new launch file holding `bytes`; throws Error when it
    // cannot be written.
    QString write(const QByteArray& bytes);
    static void remove(const QString& path);
    // Removes the launch files of processes that have ended (a Kelvarin
    // killed while its emulator ran); those of running ones stay.
    static void removeLeftOver();

private:
    int written_ = 0;
};

} // namespace kelvarin
