#pragma once
// How long a crash test waits for a process it started to start, to say it
// is under way, or to end: a loaded machine can hold a process back for many
// seconds, and one that takes longer than this has hung.

namespace kelvarin::crash {

inline constexpr int patienceMilliseconds = 120000;

} // namespace kelvarin::crash
