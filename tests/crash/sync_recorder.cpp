// Loaded into a process with LD_PRELOAD, records the calls that put its files
// on disk, in the order they return, appended to the file that
// KELVARIN_SYNC_LOG names, one line each, fields separated by tabs:
//   fsync      PATH           (and fdatasync: the path its descriptor names)
//   rename     FROM    TO     (and renameat, renameat2: those that succeed)
// Each call then goes on to the next definition of its function, the C
// library's, so the process behaves as without the recorder.
// With KELVARIN_KILL_AT_CHANGE=N, the process kills itself (SIGKILL) right
// after the Nth change of a data file: a rename onto it or its removal. The
// list's lock files and the store's temporaries (those of a single write and
// those of a change of several files) do not count. With
// KELVARIN_KILL_AT_SYNC=N, it kills itself right after its Nth sync of any
// file: a change of several files then ends before its journal is whole.

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

template <typename Function> Function* nextDefinition(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// One write of the whole line to a file opened for appending, so lines of
// several processes do not mix.
void record(const std::string& line) {
    const char* log = std::getenv("KELVARIN_SYNC_LOG");
    if (!log)
        return;
    const int saved = errno;
    const int descriptor = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        const std::string text = line + '\n';
        if (::write(descriptor, text.data(), text.size()) < 0)
            std::perror("sync recorder");
        ::close(descriptor);
    }
    errno = saved;
}

std::string pathOfDescriptor(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length < 0 ? "?" : std::string(target, static_cast<size_t>(length));
}

// A path of a *at() call as a path from the root.
std::string pathFrom(int folder, const char* path) {
    if (path[0] == '/')
        return path;
    if (folder != AT_FDCWD)
        return pathOfDescriptor(folder) + '/' + path;
    char current[PATH_MAX];
    return ::getcwd(current, sizeof current) ? std::string(current) + '/' + path : path;
}

// Ends the process at the sync asked for.
void noteSync() {
    static int syncs = 0;
    const char* killAt = std::getenv("KELVARIN_KILL_AT_SYNC");
    if (killAt && ++syncs == std::atoi(killAt))
        std::raise(SIGKILL);
}

int recordSync(const char* name, int descriptor) {
    const int result = nextDefinition<int(int)>(name)(descriptor);
    if (result == 0) {
        record(std::string(name) + '\t' + pathOfDescriptor(descriptor));
        noteSync();
    }
    return result;
}

bool isDataFile(const std::string& path) {
    return path.find(".lock") == std::string::npos &&
           path.find(".kelvarin-tmp") == std::string::npos &&
           path.find(".kelvarin-new") == std::string::npos;
}

// Counts a change of a data file and ends the process at the one asked for.
void noteChange(const std::string& path) {
    static int changes = 0;
    const char* killAt = std::getenv("KELVARIN_KILL_AT_CHANGE");
    if (killAt && isDataFile(path) && ++changes == std::atoi(killAt))
        std::raise(SIGKILL);
}

void recordRename(int result, const std::string& from, const std::string& to) {
    if (result != 0)
        return;
    record("rename\t" + from + '\t' + to);
    noteChange(to);
}

} // namespace

extern "C" {

int fsync(int descriptor) {
    return recordSync("fsync", descriptor);
}

int fdatasync(int descriptor) {
    return recordSync("fdatasync", descriptor);
}

int unlink(const char* path) noexcept {
    const int result = nextDefinition<int(const char*)>("unlink")(path);
    if (result == 0)
        noteChange(path);
    return result;
}

int rename(const char* from, const char* to) noexcept {
    const int result = nextDefinition<int(const char*, const char*)>("rename")(from, to);
    recordRename(result, pathFrom(AT_FDCWD, from), pathFrom(AT_FDCWD, to));
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    const int result = nextDefinition<int(int, const char*, int, const char*)>("renameat")(
        fromFolder, from, toFolder, to);
    recordRename(result, pathFrom(fromFolder, from), pathFrom(toFolder, to));
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
              unsigned int flags) noexcept {
    const int result = nextDefinition<int(int, const char*, int, const char*, unsigned int)>(
        "renameat2")(fromFolder, from, toFolder, to, flags);
    recordRename(result, pathFrom(fromFolder, from), pathFrom(toFolder, to));
    return result;
}

} // extern "C"
