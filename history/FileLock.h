#pragma once

#include <chrono>

// The history file's exclusive lock on POSIX systems, waited for a bounded
// time.
namespace history {

// Takes the exclusive flock on `fd`, waiting until `deadline` at most.
// Returns 0 or the system's error, EWOULDBLOCK when the wait ran out. The
// wait blocks in the kernel's queue, so a process that appends without
// pause cannot starve it as polling would; it runs in a thread of its own so
// it can be given up. Never throws except std::bad_alloc and std::system_error
// when no thread can be started.
int LockBefore(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace history
