#pragma once
// The environment a real DOSBox started by a test inherits: no window, no
// sound, a home (and cache) of its own. Restored when the object goes: a
// variable that was unset is unset again, not left set and empty.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <optional>

namespace kelvarin::test {

class HeadlessEnvironment {
public:
    explicit HeadlessEnvironment(const QString& home) {
        for (const char* name : {"HOME", "XDG_CACHE_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
            saved_.append({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CACHE_HOME");
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    ~HeadlessEnvironment() {
        for (const auto& [name, value] : saved_)
            value ? qputenv(name, *value) : qunsetenv(name);
    }
    HeadlessEnvironment(const HeadlessEnvironment&) = delete;
    HeadlessEnvironment& operator=(const HeadlessEnvironment&) = delete;

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace kelvarin::test
