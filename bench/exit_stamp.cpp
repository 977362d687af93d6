// The child of the launch benchmark, standing in for the emulator. Given a
// file, it writes the monotonic clock in nanoseconds there and exits at once;
// given --sleep-ms=N, it sleeps N milliseconds and exits; asked for its
// version, it answers as DOSBox 0.74-3.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void sleepMilliseconds(long milliseconds) {
    timespec span{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&span, &span) != 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::puts("DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.");
        return 0;
    }
    const char* sleepOption = "--sleep-ms=";
    if (std::strncmp(argv[1], sleepOption, std::strlen(sleepOption)) == 0) {
        sleepMilliseconds(std::strtol(argv[1] + std::strlen(sleepOption), nullptr, 10));
        return 0;
    }
    std::FILE* stamp = std::fopen(argv[1], "w");
    if (stamp == nullptr)
        return 1;
    std::fprintf(stamp, "%lld\n", monotonicNanoseconds());
    std::fclose(stamp);
    std::_Exit(0);
}
