#include "history/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "history/PollBefore.h"

namespace history {
namespace {

// Polls for the lock until `deadline`. Returns 0 or the system's error,
// EWOULDBLOCK when the wait ran out.
int PollLockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    int status = EWOULDBLOCK;
    const bool ended = PollBefore(deadline, [fd, &status] {
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        status = result == 0 ? 0 : errno;
        return status != EWOULDBLOCK;
    });
    return ended ? status : EWOULDBLOCK;
}

// A wait for the lock in a thread of its own, on a duplicate of the
// descriptor: the lock belongs to the open file, so what the thread takes
// the caller holds.
struct LockWait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    int result = 0;
    int fd = -1;
};

// Waits that were given up and still block: each ends when the lock frees,
// and releases it at once.
std::atomic<int> abandonedWaits{0};

}  // namespace

int LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno != EWOULDBLOCK && errno != EINTR) return errno;
    auto wait = std::make_shared<LockWait>();
    wait->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // With a wait already blocked on a lock that is not freed, one is enough.
    if (wait->fd < 0 || abandonedWaits.load() > 0) {
        if (wait->fd >= 0) ::close(wait->fd);
        return PollLockBefore(fd, deadline);
    }
    std::thread([wait] {
        int status;
        do {
            status = ::flock(wait->fd, LOCK_EX);
        } while (status != 0 && errno == EINTR);
        const std::lock_guard<std::mutex> hold(wait->mutex);
        wait->result = status == 0 ? 0 : errno;
        wait->finished = true;
        ::close(wait->fd);
        if (wait->abandoned) --abandonedWaits;
        wait->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(wait->mutex);
    if (wait->done.wait_until(hold, deadline, [&] { return wait->finished; })) return wait->result;
    // Given up: the caller closes its descriptor, the thread then holds the
    // last one, and closing it when the lock comes frees the lock again.
    wait->abandoned = true;
    ++abandonedWaits;
    return EWOULDBLOCK;
}

}  // namespace history
