// The history file on POSIX systems: flock on the file itself, pread, and
// a rewrite that copies in the kernel where it can.
#include "history/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "history/DiskSync.h"
#include "history/FileLock.h"
#include "history/HistoryFilePrivate.h"
#include "history/PrivateFolder.h"
#include "history/SystemError.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace history {

using file_private::FolderOf;
using file_private::StreamKept;
using file_private::WriterOf;

namespace {

FileId IdOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// An open descriptor, closed when it goes; closing also releases its lock.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

int OpenRetryingInterrupts(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens the file; creates it when `flags` has O_CREAT and it is missing, then
// syncs the folder so the new file outlives a power failure.
Descriptor OpenOrCreate(const std::string& path, const std::string& folder, int flags,
                        std::string& error) {
    Descriptor fd(OpenRetryingInterrupts(path, flags & ~O_CREAT));
    if (fd.valid() || errno != ENOENT || (flags & O_CREAT) == 0) {
        if (!fd.valid()) error = Failure("cannot open", path, errno);
        return fd;
    }
    if (std::string why = MakeFolder(folder); !why.empty()) {
        error = std::move(why);
        return Descriptor();
    }
    fd = Descriptor(OpenRetryingInterrupts(path, flags | O_EXCL));
    // Created by another process meanwhile, or a link to a missing file.
    if (!fd.valid() && errno == EEXIST) fd = Descriptor(OpenRetryingInterrupts(path, flags));
    if (!fd.valid()) {
        error = Failure("cannot open", path, errno);
    } else if (const int failed = SyncFolder(folder); failed != 0) {
        error = Failure("cannot save", folder, failed);
        return Descriptor();
    }
    return fd;
}

struct Locked {
    Descriptor fd;
    struct stat info {};
    std::string error;
    // The lock was not had in time.
    bool busy = false;
    // The file system has no locks: others may write at the same time.
    bool unguarded = false;
};

Locked Failed(std::string error, bool busy = false) {
    return {Descriptor(), {}, std::move(error), busy, false};
}

// Opens `path` and takes the exclusive lock. A rewrite may have replaced the
// file while we waited for the lock; then the lock is on the old one, so the
// path is opened again.
Locked OpenLocked(const std::string& path, int flags) {
    const std::string folder = FolderOf(path);
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (std::string why = Untrusted(path, folder); !why.empty()) return Failed(std::move(why));
        std::string error;
        Locked locked{OpenOrCreate(path, folder, flags, error), {}, {}};
        if (!locked.fd.valid()) return Failed(std::move(error));
        if (::fstat(locked.fd.get(), &locked.info) != 0) {
            return Failed(Failure("cannot examine", path, errno));
        }
        if (!S_ISREG(locked.info.st_mode)) return locked;
        const int status = LockBefore(locked.fd.get(), deadline);
        if (status == EWOULDBLOCK) {
            return Failed("cannot save to " + path + " now: another program has kept it locked",
                          true);
        }
        // A file system without locks still gets the line, just unguarded.
        if (status != 0 && status != ENOLCK && status != EOPNOTSUPP) {
            return Failed(Failure("cannot lock", path, status));
        }
        locked.unguarded = status != 0;
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !(IdOf(now) == IdOf(locked.info))) continue;
        // The size as it is under the lock: whoever held it before may have
        // appended since the file was opened.
        if (::fstat(locked.fd.get(), &locked.info) != 0) {
            return Failed(Failure("cannot examine", path, errno));
        }
        return locked;
    }
    return Failed("cannot lock " + path + ": it keeps being replaced");
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::int64_t PreadSome(int fd, std::int64_t offset, char* into, std::int64_t size) {
    ssize_t got;
    do {
        got = ::pread(fd, into, static_cast<std::size_t>(size), static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return static_cast<std::int64_t>(got);
}

bool EndsInLineBreak(int fd, std::int64_t size) {
    char last = '\n';
    return size == 0 || ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1 || last == '\n';
}

// Cuts the file back to `size` after a failed write, so no part of a line
// stays to be read as a record. Returns what to add to the failure's text.
std::string TakeBack(int fd, std::int64_t size, bool unguarded) {
    // Without a lock, what follows `size` may be another process's line.
    if (unguarded) return " (part of it may remain: the file system has no locks)";
    int status;
    do {
        status = ::ftruncate(fd, static_cast<off_t>(size));
    } while (status != 0 && errno == EINTR);
    if (status == 0) return {};
    return std::string(" (and what was written could not be taken back: ") + std::strerror(errno) +
           ")";
}

// A rewrite by root, say with the user's HOME, must not take the user's
// history away: the new file gets the old one's owner and group, or the
// rewrite fails.
bool KeepOwner(QSaveFile& save, const struct stat& old, std::string& why) {
    struct stat fresh {};
    const int fd = save.handle();
    if (::fstat(fd, &fresh) == 0 && fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid) {
        return true;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return true;
    why = std::string("it would no longer be its owner's: ") + std::strerror(errno);
    return false;
}

constexpr std::int64_t kCopyBytes = std::int64_t{64} << 20;

// Copies `length` bytes at `offset` of `in` to where `out` stands, by
// read and write; false with errno set when that failed.
bool CopyByReading(int in, std::int64_t offset, std::int64_t length, int out) {
    std::string block(static_cast<std::size_t>(std::min<std::int64_t>(length, 4 << 20)), '\0');
    while (length > 0) {
        const std::int64_t got = PreadSome(
            in, offset, block.data(), std::min(length, static_cast<std::int64_t>(block.size())));
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return false;
        }
        if (!WriteAll(out, std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            return false;
        }
        offset += got;
        length -= got;
    }
    return true;
}

// The same in the kernel where it can (no copy through this process), else
// by reading.
bool CopyStretch(int in, std::int64_t offset, std::int64_t length, int out) {
#if defined(__linux__)
    auto from = static_cast<off_t>(offset);
    while (length > 0) {
        const ssize_t copied =
            ::copy_file_range(in, &from, out, nullptr, static_cast<std::size_t>(length), 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied <= 0) {
            // Not between these files (another file system, an old kernel):
            // what is left goes by read and write.
            if (copied == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                errno == EOPNOTSUPP || errno == EBADF) {
                return CopyByReading(in, static_cast<std::int64_t>(from), length, out);
            }
            return false;
        }
        length -= copied;
    }
    return true;
#else
    return CopyByReading(in, offset, length, out);
#endif
}

// Starts writing what was copied to the disk without waiting for it, so
// that the sync before the rename, which the window cannot answer during,
// finds little left to write.
void StartWriteBack(int out) {
#if defined(__linux__)
    // Advice only: where the file system cannot, the sync does it all.
    static_cast<void>(::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE));
#else
    static_cast<void>(out);
#endif
}

bool StartsALine(int fd, std::int64_t at) {
    char before = '\n';
    return at == 0 || (PreadSome(fd, at - 1, &before, 1) == 1 && before == '\n');
}

// Writes the file below request.listedEnd to `out` without the drop ranges,
// the stretches between them copied whole, then the lines others appended;
// returns why it stopped, or nothing once all is written.
std::string CopyKept(int in, std::int64_t size, const RewriteRequest& request, int out,
                     const std::string& path) {
    const std::string moved = "cannot rewrite " + path + ": its lines are not where they were read";
    if (!StartsALine(in, request.listedEnd)) return moved;
    std::int64_t at = 0;
    const auto copyTo = [&](std::int64_t end) -> bool {
        while (at < end) {
            const std::int64_t length = std::min(end - at, kCopyBytes);
            if (!CopyStretch(in, at, length, out)) return false;
            at += length;
            StartWriteBack(out);
            if (request.progress) request.progress(at, size);
        }
        return true;
    };
    for (const auto& [first, end] : request.dropRanges) {
        if (first < at || end <= first || end > request.listedEnd || !StartsALine(in, first) ||
            !StartsALine(in, end)) {
            return moved;
        }
        if (!copyTo(first)) return Failure("cannot rewrite", path, errno);
        at = end;
    }
    if (!copyTo(request.listedEnd)) return Failure("cannot rewrite", path, errno);
    return StreamKept([in](std::int64_t from, char* into,
                           std::int64_t bytes) { return PreadSome(in, from, into, bytes); },
                      request.listedEnd, size, request,
                      [out](std::string_view bytes) { return WriteAll(out, bytes); },
                      [] { return std::string(std::strerror(errno)); }, path);
}

}  // namespace

AppendOutcome AppendLine(const std::string& path, std::string_view line) {
    AppendOutcome outcome;
    // Read as well as write, to see whether the file ends in a line break.
    Locked file = OpenLocked(path, O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK);
    if (!file.fd.valid()) {
        outcome.error = std::move(file.error);
        outcome.busy = file.busy;
        return outcome;
    }
    const bool regular = S_ISREG(file.info.st_mode);
    const std::int64_t size = regular ? static_cast<std::int64_t>(file.info.st_size) : 0;
    std::string fresh;
    if (regular && !EndsInLineBreak(file.fd.get(), size)) {
        fresh = "\n";
        fresh += line;
        line = fresh;
    }
    if (!WriteAll(file.fd.get(), line)) {
        const int error = errno;
        outcome.error = Failure("cannot write to", path, error);
        if (regular) outcome.error += TakeBack(file.fd.get(), size, file.unguarded);
        return outcome;
    }
    // Out of the process is not yet on the disk: sync before "=" returns.
    if (regular) {
        if (const int error = Sync(SyncTarget::FileData, file.fd.get()); error != 0) {
            outcome.error =
                Failure("cannot save", path, error) + TakeBack(file.fd.get(), size, file.unguarded);
            return outcome;
        }
        // Where the write ended, which without a lock may be past `size`
        // plus the line.
        const off_t end = ::lseek(file.fd.get(), 0, SEEK_CUR);
        outcome.offset = static_cast<std::int64_t>(end) - static_cast<std::int64_t>(line.size()) +
                         static_cast<std::int64_t>(fresh.empty() ? 0 : 1);
        outcome.id = IdOf(file.info);
    }
    return outcome;
}

FileReader::FileReader(FileReader&& other) noexcept
    : exists_(other.exists_),
      regular_(other.regular_),
      id_(other.id_),
      fd_(std::exchange(other.fd_, -1)) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
    std::swap(exists_, other.exists_);
    std::swap(regular_, other.regular_);
    std::swap(id_, other.id_);
    std::swap(fd_, other.fd_);
    return *this;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::string FileReader::Open(const std::string& path) {
    *this = FileReader();
    if (std::string why = Untrusted(path, FolderOf(path)); !why.empty()) {
        exists_ = true;
        return why;
    }
    // Non-blocking, so a pipe in the file's place cannot hang the window.
    const int fd = OpenRetryingInterrupts(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? std::string() : Failure("cannot open", path, errno);
    fd_ = fd;
    exists_ = true;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return Failure("cannot examine", path, errno);
    if (S_ISDIR(info.st_mode)) return Failure("cannot read", path, EISDIR);
    regular_ = S_ISREG(info.st_mode);
    id_ = IdOf(info);
    return {};
}

std::int64_t FileReader::Size() const {
    struct stat info {};
    if (!regular_ || ::fstat(fd_, &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t FileReader::ReadAt(std::int64_t offset, char* into, std::int64_t size) const {
    if (!regular_) return 0;
    return PreadSome(fd_, offset, into, size);
}

RewriteOutcome RewriteFile(const std::string& path, const RewriteRequest& request) {
    Locked file = OpenLocked(path, O_RDWR | O_CREAT | O_NONBLOCK);
    if (!file.fd.valid()) {
        RewriteOutcome outcome;
        outcome.error = std::move(file.error);
        return outcome;
    }
    if (!S_ISREG(file.info.st_mode)) {
        RewriteOutcome outcome;
        outcome.error = "cannot rewrite " + path + ": it is not a regular file";
        return outcome;
    }
    const int fd = file.fd.get();
    file_private::RewriteSteps steps;
    steps.id = IdOf(file.info);
    steps.size = static_cast<std::int64_t>(file.info.st_size);
    steps.write = [&](QSaveFile& save) {
        return request.copyStretches
                   ? CopyKept(fd, steps.size, request, save.handle(), path)
                   : StreamKept([fd](std::int64_t at, char* into,
                                     std::int64_t bytes) { return PreadSome(fd, at, into, bytes); },
                                0, steps.size, request, WriterOf(save),
                                [&save] { return save.errorString().toStdString(); }, path);
    };
    steps.replace = [&](QSaveFile& save, std::string& why) {
        // QSaveFile keeps the old file's mode; a history is private either way.
        return save.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
               KeepOwner(save, file.info, why) && save.commit();
    };
    steps.replaced = [&] {
        // The rename is done; a failed folder sync only leaves in doubt
        // whether it outlives a power failure, which no caller can put right.
        SyncFolder(FolderOf(path));
        struct stat now {};
        return ::stat(path.c_str(), &now) == 0 ? IdOf(now) : FileId{};
    };
    // The lock on the replaced file goes with `file`; appenders waiting on it
    // see the new file and open it.
    return file_private::RewriteLocked(path, request, steps);
}

std::string DeleteHistoryFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
    const Locked file = OpenLocked(path, O_RDWR | O_NONBLOCK);
    if (!file.fd.valid()) {
        // Deleted by another calculator meanwhile.
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
        return file.error;
    }
    if (!S_ISREG(file.info.st_mode)) return "cannot delete " + path + ": it is not a regular file";
    if (::unlink(path.c_str()) != 0) return Failure("cannot delete", path, errno);
    // Those waiting for the lock find the path gone and start a new file.
    SyncFolder(FolderOf(path));
    return {};
}

}  // namespace history
