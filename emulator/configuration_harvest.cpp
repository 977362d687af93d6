/*
 * Learns an emulator's configuration keys by having the emulator write them to a file, and
 * remembers the answer. learnConfiguration looks in this process's memory, then in a cache file,
 * and runs the emulator only when both miss; cachedConfiguration stops before the run. Both stores
 * go by the executable's path and hold its size and modification time, so a replaced executable is
 * asked anew. Successful answers go into both stores, failures into neither.
 */
#include "emulator/configuration_harvest.h"

#include "emulator/configuration_reader.h"
#include "emulator/headless_run.h"
#include "launcher/emulator_runner.h"
#include "launcher/program_path.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QMutex>
#include <QStandardPaths>

#include <bit>

namespace kelvarin {

namespace {

// The first bytes of a cache file, with the format's number.
constexpr quint32 cacheMagic = 0x4b4c4332; // "KLC2"
// How Qt types are encoded depends on this version, so cacheBytes and fromCache have to set the
// same one.
constexpr QDataStream::Version cacheStreamVersion = QDataStream::Qt_6_4;
constexpr char answerFile[] = "LEARNED.CONF";

// An executable as the cache knows it: a changed size or time is another one.
struct Executable {
    QString path;
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch

    // fromCache and Remembered::find rest on this: a difference in path, size or time makes a
    // stored answer void.
    friend bool operator==(const Executable&, const Executable&) = default;
};

std::optional<Executable> executable(const QString& program) {
    const QString path = executablePath(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return std::nullopt;
    return Executable{path, file.size(), file.lastModified().toMSecsSinceEpoch()};
}

// The name comes from the path alone and the size and time stand inside the file, so an updated
// executable overwrites its old file instead of adding another. The digest turns a path of any
// length into 40 hex digits that fit a file name.
QString cachePath(const Executable& executable) {
    const QByteArray name =
        QCryptographicHash::hash(executable.path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("learned/") + QString::fromLatin1(name) + QStringLiteral(".bin"));
}

QByteArray cacheBytes(const Executable& executable, const Learned& learned) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(cacheStreamVersion);
    // fromCache reads the fields in this very order. A change here needs the same change there and
    // a new cacheMagic, or files already on disk would be misread.
    out << cacheMagic << executable.path << executable.size << executable.modified
        << learned.identity.family << learned.identity.version
        << static_cast<quint32>(learned.identity.dialect)
        << static_cast<quint32>(learned.configuration.keys.size());
    for (const LearnedKey& key : learned.configuration.keys)
        out << key.section << key.key << key.value << key.help << key.possibleValues;
    return bytes;
}

// Nothing unless the file is whole and of this very executable.
std::optional<Learned> fromCache(const Executable& executable, const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(cacheStreamVersion);
    quint32 magic = 0;
    Executable cached;
    Learned learned;
    quint32 dialect = 0;
    quint32 count = 0;
    in >> magic >> cached.path >> cached.size >> cached.modified >> learned.identity.family >>
        learned.identity.version >> dialect >> count;
    // The count comes from the file and sizes the list below. A key takes more than one byte, so a
    // count above the file's size, such as 5000 in 900 bytes, cannot be true and is turned away
    // before memory is taken for it.
    if (in.status() != QDataStream::Ok || magic != cacheMagic || !(cached == executable) ||
        count > static_cast<quint32>(bytes.size()))
        return std::nullopt;
    learned.identity.dialect = static_cast<Dialect>(dialect);
    learned.configuration.keys.resize(count);
    for (LearnedKey& key : learned.configuration.keys)
        in >> key.section >> key.key >> key.value >> key.help >> key.possibleValues;
    // The status catches a file cut short, atEnd one with bytes left over. The dialect has to be
    // exactly one known bit, so both 0 and a combination of bits are refused.
    if (in.status() != QDataStream::Ok || !in.atEnd() || (dialect & anyDialect) != dialect ||
        std::popcount(dialect) != 1)
        return std::nullopt;
    return learned;
}

// The command that writes every key to the host file NAME (in the working
// directory; DOSBox-X's configuration folder for X).
QByteArray writeConfigCommand(Dialect dialect) {
    if (dialect == DosboxX)
        return QByteArray("config -all -wc ") + answerFile;
    if ((dialect & anyStaging) != 0)
        return QByteArray("config -wc ") + answerFile;
    return QByteArray("config -writeconf ") + answerFile;
}

QString cannotReadText(const QString& program, const QString& reason = {}) {
    const QString text =
        QCoreApplication::translate("kelvarin", "could not read the configuration of \"%1\"")
            .arg(program);
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

// Staging 0.82 and later no longer write the cycles key, yet still apply it
// where a file sets it (and then leave cpu_cycles empty).
void addDeprecatedKeys(LearnedConfiguration& configuration, Dialect dialect) {
    if ((dialect & (Staging082 | Staging083)) == 0 ||
        configuration.find("cpu", "cycles") != nullptr)
        return;
    const auto cpuCycles =
        std::find_if(configuration.keys.begin(), configuration.keys.end(), [](const LearnedKey& k) {
            return k.section.compare("cpu", Qt::CaseInsensitive) == 0 && k.key == "cpu_cycles";
        });
    if (cpuCycles == configuration.keys.end())
        return;
    // Goes right behind cpu_cycles and copies that key's spelling of the section. The value is
    // empty because the emulator wrote none.
    configuration.keys.insert(
        cpuCycles + 1,
        {cpuCycles->section,
         "cycles",
         {},
         QStringLiteral("Deprecated, still applied where it is set: it then stands for "
                        "cpu_cycles and cpu_cycles_protected."),
         {}});
}

// The dialect is recognised before the run, since the command that writes the configuration
// depends on it. The identity stays in the result even when the run fails.
Learned askEmulator(const QString& program, const QString& path) {
    Learned learned;
    learned.identity = EmulatorRecognizer().recognise(path);
    const HeadlessAnswer answer = runHeadless({path,
                                               {},
                                               {writeConfigCommand(learned.identity.dialect)},
                                               {QString::fromLatin1(answerFile)},
                                               learned.identity.dialect});
    if (!answer.answered()) {
        learned.error = cannotReadText(program, answer.failure);
        return learned;
    }
    // value() gives empty bytes for a file that was not written, so a missing file and an
    // unreadable one can both end in the error below; contains() then tells them apart for the
    // message.
    const std::optional<LearnedConfiguration> configuration =
        readLearnedConfiguration(answer.files.value(QString::fromLatin1(answerFile)));
    if (!configuration)
        learned.error = cannotReadText(
            program,
            answer.files.contains(QString::fromLatin1(answerFile))
                ? QCoreApplication::translate("kelvarin", "its answer is no configuration file")
                : withCause(
                      QCoreApplication::translate("kelvarin", "it wrote no configuration file"),
                      answer.lastErrorLine));
    else
        learned.configuration = *configuration;
    // After a failed read no keys have been set, so this finds no cpu_cycles and adds nothing.
    addDeprecatedKeys(learned.configuration, learned.identity.dialect);
    return learned;
}

// What this process read or learned last, per executable: a Save or a check
// after the first reads no file.
class Remembered {
public:
    // An entry whose size or time no longer fits counts as a miss and stays until keep() replaces
    // it. The caller gets a copy, which remains valid once the lock is released.
    std::optional<Learned> find(const Executable& executable) const {
        const QMutexLocker lock(&mutex_);
        const auto found = entries_.constFind(executable.path);
        if (found == entries_.constEnd() || !(found->first == executable))
            return std::nullopt;
        return found->second;
    }
    void keep(const Executable& executable, const Learned& learned) {
        const QMutexLocker lock(&mutex_);
        entries_.insert(executable.path, {executable, learned});
    }

private:
    mutable QMutex mutex_;
    QHash<QString, std::pair<Executable, Learned>> entries_;
};

Remembered& remembered() {
    static Remembered instance;
    return instance;
}

// A hit in the file is kept in memory, so the next call for the same executable reads no file. A
// miss is not kept, so the next call tries the file again.
std::optional<Learned> fromCacheFile(const Executable& executable) {
    if (std::optional<Learned> known = remembered().find(executable))
        return known;
    const std::optional<QByteArray> bytes = readWholeFile(cachePath(executable));
    std::optional<Learned> cached = bytes ? fromCache(executable, *bytes) : std::nullopt;
    if (cached)
        remembered().keep(executable, *cached);
    return cached;
}

} // namespace

// Tells where the cache file would be, whether or not there is one; empty when the program is not
// found.
QString learnedCachePath(const QString& program) {
    const std::optional<Executable> found = executable(program);
    return found ? cachePath(*found) : QString();
}

// Starts no emulator, so an empty result may also mean that this executable has not been learned
// yet.
std::optional<Learned> cachedConfiguration(const QString& program) {
    const std::optional<Executable> found = executable(program);
    return found ? fromCacheFile(*found) : std::nullopt;
}

Learned learnConfiguration(const QString& program) {
    const std::optional<Executable> found = executable(program);
    if (!found)
        return {{}, {}, cannotReadText(program, startFailureReason(program, {}))};
    if (std::optional<Learned> cached = fromCacheFile(*found))
        return *cached;
    // No lock is held during the run, so threads that miss together each ask the emulator. The
    // size and time were taken before it: if the executable is replaced meanwhile, the stored
    // answer no longer matches and the next lookup asks again.
    const Learned learned = askEmulator(program, found->path);
    if (learned.ok()) {
        remembered().keep(*found, learned);
        // A cache that cannot be written costs the next process an ask.
        const QString cache = cachePath(*found);
        QDir().mkpath(QFileInfo(cache).path());
        // The folder has to exist by now, hence mkpath first. Should the file end up incomplete
        // without a sync, fromCache refuses it and a later process asks the emulator again.
        replaceFile(cache, cacheBytes(*found, learned), Sync::NotNeeded);
    }
    return learned;
}

} // namespace kelvarin
