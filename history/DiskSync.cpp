/*
 * Forces files and folders to disk and reports 0 or the system's error code. Calls go through one
 * replaceable function, which starts as SystemSync. On Unix, SyncFolder opens the folder and syncs
 * it by the same route, so a replacement sees folders too; elsewhere it just reports success.
 */
#include "history/DiskSync.h"

#include <QtGlobal>
#include <cerrno>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace history {
namespace {

SyncFunction& CurrentSync() {
    static SyncFunction sync = SystemSync;
    return sync;
}

}  // namespace

SyncFunction ReplaceSync(SyncFunction sync) {
    // Hands back the function it replaces, so that the caller can restore it later.
    return std::exchange(CurrentSync(), std::move(sync));
}

int Sync(SyncTarget target, std::intptr_t handle) { return CurrentSync()(target, handle); }

#if defined(Q_OS_UNIX)

int SystemSync(SyncTarget target, std::intptr_t handle) {
    const int fd = static_cast<int>(handle);
    int status;
    do {
        // A signal can interrupt the call, which is then repeated rather than reported.
        status = target == SyncTarget::FileData ? ::fdatasync(fd) : ::fsync(fd);
    } while (status != 0 && errno == EINTR);
    return status == 0 ? 0 : errno;
}

int SyncFolder(const std::string& folder) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    const int error = Sync(SyncTarget::Folder, fd);
    ::close(fd);
    // Some file systems cannot sync a folder and answer with these codes, which count as success.
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

#else

int SystemSync(SyncTarget target, std::intptr_t handle) {
    // A folder's entries are made durable with its files.
    if (target == SyncTarget::Folder) return 0;
    return ::FlushFileBuffers(reinterpret_cast<HANDLE>(handle))
               ? 0
               : static_cast<int>(::GetLastError());
}

int SyncFolder(const std::string&) { return 0; }

#endif

}  // namespace history
