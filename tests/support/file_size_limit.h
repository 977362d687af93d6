#pragma once
// A write that fails as on a full disk, for root as for anyone: the process's
// file size limit lowered while a FileSizeLimit lives.

#include <csignal>
#include <sys/resource.h>

namespace kelvarin::test {

// Files may grow to `limit` bytes while it lives; a write beyond fails as on
// a full disk (EFBIG instead of ENOSPC), after the file was created.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit lowered{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

} // namespace kelvarin::test
