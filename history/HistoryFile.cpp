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

#include "history/CheckedSave.h"
#include "history/DiskSync.h"
#include "history/SystemError.h"

#if defined(Q_OS_UNIX)
#include "history/FileLock.h"
#include "history/PrivateFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

namespace history {
namespace {

std::string FolderOf(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

// Writes bytes on; false when it could not (the reason is the sink's own).
using WriteBytes = std::function<bool(std::string_view)>;
std::string StreamKept(const ReadBlock& read, std::int64_t from, std::int64_t size,
                       const RewriteRequest& request, const WriteBytes& sink,
                       const std::function<std::string()>& writeError, const std::string& path);

#if defined(Q_OS_UNIX)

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

#endif

constexpr std::int64_t kBlockBytes = std::int64_t{1} << 20;
constexpr std::int64_t kProgressEvery = std::int64_t{4} << 20;

WriteBytes WriterOf(QSaveFile& save) {
    return [&save](std::string_view bytes) {
        return save.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
    };
}

// Writes what `request` keeps of the file from `from` on to `sink`; returns
// why it stopped, or nothing once all is written.
std::string StreamKept(const ReadBlock& read, std::int64_t from, std::int64_t size,
                       const RewriteRequest& request, const WriteBytes& sink,
                       const std::function<std::string()>& writeError, const std::string& path) {
    std::size_t unreadable = 0;
    bool writeFailed = false;
    std::int64_t reported = from;
    const auto write = [&](std::string_view bytes) { writeFailed = writeFailed || !sink(bytes); };
    const bool read_ok = ForEachLine(
        read, from, size, kMaxLineBytes,
        [&](std::int64_t start, std::int64_t length, std::string_view text, LineKind kind) {
            // An empty line is what two fresh starts after a torn line leave.
            if (kind == LineKind::kTooLong ||
                (kind == LineKind::kWhole && length != 0 && !IsRecordLine(text))) {
                ++unreadable;
                return;
            }
            if (unreadable != 0 || writeFailed) return;
            const bool whole = kind == LineKind::kWhole;
            if (whole && start < request.listedEnd && request.drop && request.drop(start)) {
                if (request.dropped) request.dropped(start, length + 1);
                return;
            }
            // A torn last line stays as it was.
            write(text);
            if (whole) write("\n");
            if (request.progress && start - reported >= kProgressEvery) {
                reported = start;
                request.progress(start, size);
            }
        });
    if (!read_ok) return Failure("cannot read", path, errno);
    if (unreadable != 0) {
        return std::to_string(unreadable) +
               " line(s) of the file are no record this program reads; the file is left as it is";
    }
    if (writeFailed) return "cannot rewrite " + path + ": " + writeError();
    if (request.check && !request.copyStretches) return request.check();
    return {};
}

}  // namespace

bool ForEachLine(const ReadBlock& read, std::int64_t from, std::int64_t end, std::size_t maxLine,
                 const LineVisitor& line) {
    std::string block(
        static_cast<std::size_t>(std::min(kBlockBytes, std::max<std::int64_t>(end - from, 0))),
        '\0');
    // The start of a line that runs past the block it began in.
    std::string carry;
    std::int64_t lineStart = from;
    std::int64_t lineLength = 0;
    bool tooLong = false;
    for (std::int64_t at = from; at < end;) {
        const std::int64_t got =
            read(at, block.data(), std::min(static_cast<std::int64_t>(block.size()), end - at));
        if (got < 0) return false;
        // The file shrank: what was read is all there is.
        if (got == 0) break;
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
            const std::size_t stop =
                found == nullptr
                    ? bytes.size()
                    : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
            const std::string_view piece = bytes.substr(pos, stop - pos);
            lineLength += static_cast<std::int64_t>(piece.size());
            if (!tooLong && static_cast<std::uint64_t>(lineLength) > maxLine) {
                tooLong = true;
                std::string().swap(carry);
            }
            if (found == nullptr) {
                if (!tooLong) carry += piece;
                break;
            }
            if (tooLong) {
                line(lineStart, lineLength, {}, LineKind::kTooLong);
            } else if (carry.empty()) {
                line(lineStart, lineLength, piece, LineKind::kWhole);
            } else {
                carry += piece;
                line(lineStart, lineLength, carry, LineKind::kWhole);
                carry.clear();
            }
            lineStart += lineLength + 1;
            lineLength = 0;
            tooLong = false;
            pos = stop + 1;
        }
        at += got;
    }
    if (lineLength > 0) {
        line(lineStart, lineLength, tooLong ? std::string_view() : std::string_view(carry),
             tooLong ? LineKind::kTooLong : LineKind::kTorn);
    }
    return true;
}

#if defined(Q_OS_UNIX)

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
    RewriteOutcome outcome;
    Locked file = OpenLocked(path, O_RDWR | O_CREAT | O_NONBLOCK);
    if (!file.fd.valid()) {
        outcome.error = std::move(file.error);
        return outcome;
    }
    if (!S_ISREG(file.info.st_mode)) {
        outcome.error = "cannot rewrite " + path + ": it is not a regular file";
        return outcome;
    }
    // Under the lock: offsets the caller took from another file, or from
    // lines since removed, would drop the wrong records.
    if (!(IdOf(file.info) == request.listedId) || file.info.st_size < request.listedEnd) {
        outcome.changedSinceListed = true;
        outcome.error = "cannot rewrite " + path + ": another program changed it since it was read";
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    if (!save.open(QIODevice::WriteOnly)) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    const int fd = file.fd.get();
    const auto size = static_cast<std::int64_t>(file.info.st_size);
    outcome.error =
        request.copyStretches
            ? CopyKept(fd, size, request, save.handle(), path)
            : StreamKept([fd](std::int64_t at, char* into,
                              std::int64_t bytes) { return PreadSome(fd, at, into, bytes); },
                         0, size, request, WriterOf(save),
                         [&save] { return save.errorString().toStdString(); }, path);
    if (outcome.error.empty()) {
        if (const std::string why = FlushBeforeCommit(save); !why.empty()) {
            outcome.error = "cannot rewrite " + path + ": " + why;
        }
    }
    if (!outcome.error.empty()) {
        save.cancelWriting();
        return outcome;
    }
    std::string owner;
    // QSaveFile keeps the old file's mode; a history is private either way.
    const bool written = save.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                         KeepOwner(save, file.info, owner) && save.commit();
    if (!written) {
        outcome.error = "cannot rewrite " + path + ": " +
                        (owner.empty() ? save.errorString().toStdString() : owner);
        return outcome;
    }
    // The rename is done; a failed folder sync only leaves in doubt whether it
    // outlives a power failure, which no caller can put right.
    SyncFolder(FolderOf(path));
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0) outcome.id = IdOf(now);
    outcome.rewritten = true;
    // The lock on the replaced file goes with `file`; appenders waiting on it
    // see the new file and open it.
    return outcome;
}

#else

namespace {

std::wstring Wide(const std::string& path) { return QString::fromStdString(path).toStdWString(); }

std::string Failure(const char* what, const std::string& path, DWORD error) {
    return std::string(what) + " " + path + ": " +
           qt_error_string(static_cast<int>(error)).trimmed().toStdString();
}

// An open handle, closed when it goes; closing also releases its lock.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

bool IdOf(HANDLE handle, FileId& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    id = {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

// Others may read, write and replace the file while it is open: a rewrite
// replaces it under the lock of the handle it opened.
Handle Open(const std::string& path, DWORD access, DWORD disposition) {
    return Handle(::CreateFileW(Wide(path).c_str(), access,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Takes the lock, polling until `deadline`; false with the error set when
// it was not had.
bool LockBefore(HANDLE handle, std::chrono::steady_clock::time_point deadline, DWORD& error) {
    std::chrono::milliseconds pause{1};
    for (;;) {
        OVERLAPPED where{};
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &where)) {
            return true;
        }
        error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{20});
    }
}

struct Locked {
    // Declared first, so it is released last, after the file is closed.
    Handle lock;
    Handle file;
    FileId id;
    std::int64_t size = 0;
    std::string error;
    bool busy = false;
};

Locked Failed(std::string error, bool busy = false) {
    Locked locked;
    locked.error = std::move(error);
    locked.busy = busy;
    return locked;
}

// Takes the lock beside `path`, then opens the file, creating it and its
// folder.
Locked OpenLocked(const std::string& path) {
    const QString folder = QString::fromStdString(FolderOf(path));
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        return Failed("cannot create " + folder.toStdString());
    }
    const std::string lockPath = path + kWindowsLockEnding;
    Locked locked;
    locked.lock = Open(lockPath, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!locked.lock.valid()) return Failed(Failure("cannot open", lockPath, ::GetLastError()));
    DWORD error = 0;
    if (!LockBefore(locked.lock.get(), std::chrono::steady_clock::now() + kLockWait, error)) {
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return Failed("cannot save to " + path + " now: another program has kept it locked",
                          true);
        }
        return Failed(Failure("cannot lock", lockPath, error));
    }
    locked.file = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (!locked.file.valid()) return Failed(Failure("cannot open", path, ::GetLastError()));
    LARGE_INTEGER size{};
    if (!IdOf(locked.file.get(), locked.id) || !::GetFileSizeEx(locked.file.get(), &size)) {
        return Failed(Failure("cannot examine", path, ::GetLastError()));
    }
    locked.size = size.QuadPart;
    return locked;
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset & 0xffffffff);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// Reads up to `size` bytes at `offset`; returns how many (0 at the end), or
// -1 when the read failed.
std::int64_t ReadSome(HANDLE handle, std::int64_t offset, char* into, std::int64_t size) {
    OVERLAPPED where = At(offset);
    DWORD got = 0;
    const DWORD ask = static_cast<DWORD>(std::min<std::int64_t>(size, 1 << 30));
    if (!::ReadFile(handle, into, ask, &got, &where)) {
        return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return static_cast<std::int64_t>(got);
}

bool EndsInLineBreak(HANDLE handle, std::int64_t size) {
    if (size == 0) return true;
    char last = '\n';
    OVERLAPPED where = At(size - 1);
    DWORD got = 0;
    return !::ReadFile(handle, &last, 1, &got, &where) || got != 1 || last == '\n';
}

bool WriteAll(HANDLE handle, std::int64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        OVERLAPPED where = At(offset);
        DWORD written = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
        if (!::WriteFile(handle, bytes.data(), ask, &written, &where)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
        offset += written;
    }
    return true;
}

// Cuts the file back to `size` after a failed write, so no part of a line
// stays to be read as a record. Returns what to add to the failure's text.
std::string TakeBack(HANDLE handle, std::int64_t size) {
    LARGE_INTEGER to{};
    to.QuadPart = size;
    if (::SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle)) return {};
    return " (and what was written could not be taken back: " +
           qt_error_string(static_cast<int>(::GetLastError())).trimmed().toStdString() + ")";
}

}  // namespace

AppendOutcome AppendLine(const std::string& path, std::string_view line) {
    AppendOutcome outcome;
    Locked file = OpenLocked(path);
    if (!file.file.valid()) {
        outcome.error = std::move(file.error);
        outcome.busy = file.busy;
        return outcome;
    }
    const HANDLE handle = file.file.get();
    std::string fresh;
    if (!EndsInLineBreak(handle, file.size)) {
        fresh = "\n";
        fresh += line;
        line = fresh;
    }
    if (!WriteAll(handle, file.size, line)) {
        outcome.error = Failure("cannot write to", path, ::GetLastError());
        outcome.error += TakeBack(handle, file.size);
        return outcome;
    }
    if (const int error = Sync(SyncTarget::FileData, reinterpret_cast<std::intptr_t>(handle));
        error != 0) {
        outcome.error =
            Failure("cannot save", path, static_cast<DWORD>(error)) + TakeBack(handle, file.size);
        return outcome;
    }
    outcome.offset = file.size + static_cast<std::int64_t>(fresh.empty() ? 0 : 1);
    outcome.id = file.id;
    return outcome;
}

FileReader::FileReader(FileReader&& other) noexcept
    : exists_(other.exists_),
      regular_(other.regular_),
      id_(other.id_),
      file_(std::exchange(other.file_, nullptr)) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
    std::swap(exists_, other.exists_);
    std::swap(regular_, other.regular_);
    std::swap(id_, other.id_);
    std::swap(file_, other.file_);
    return *this;
}

FileReader::~FileReader() { delete static_cast<QFile*>(file_); }

// The file is opened for each read and closed again: Windows refuses to
// replace a file another handle holds open, and a rewrite replaces it.
std::string FileReader::Open(const std::string& path) {
    *this = FileReader();
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return {};
    exists_ = true;
    if (info.isDir()) return "cannot read " + path + ": it is a folder";
    regular_ = info.isFile();
    auto* file = new QFile(info.filePath());
    file_ = file;
    if (regular_ && !file->open(QIODevice::ReadOnly)) {
        return "cannot read " + path + ": " + file->errorString().toStdString();
    }
    file->close();
    if (const Handle handle = history::Open(path, 0, OPEN_EXISTING); handle.valid()) {
        IdOf(handle.get(), id_);
    }
    return {};
}

std::int64_t FileReader::Size() const {
    return regular_ ? QFileInfo(static_cast<QFile*>(file_)->fileName()).size() : 0;
}

std::int64_t FileReader::ReadAt(std::int64_t offset, char* into, std::int64_t size) const {
    if (!regular_) return 0;
    QFile file(static_cast<QFile*>(file_)->fileName());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) return -1;
    return file.read(into, size);
}

RewriteOutcome RewriteFile(const std::string& path, const RewriteRequest& request) {
    RewriteOutcome outcome;
    Locked file = OpenLocked(path);
    if (!file.file.valid()) {
        outcome.error = std::move(file.error);
        return outcome;
    }
    // Under the lock: offsets the caller took from another file, or from
    // lines since removed, would drop the wrong records.
    if (!(file.id == request.listedId) || file.size < request.listedEnd) {
        outcome.changedSinceListed = true;
        outcome.error = "cannot rewrite " + path + ": another program changed it since it was read";
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    if (!save.open(QIODevice::WriteOnly)) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    const HANDLE handle = file.file.get();
    outcome.error =
        StreamKept([handle](std::int64_t at, char* into,
                            std::int64_t size) { return ReadSome(handle, at, into, size); },
                   0, file.size, request, WriterOf(save),
                   [&save] { return save.errorString().toStdString(); }, path);
    if (outcome.error.empty()) {
        if (const std::string why = FlushBeforeCommit(save); !why.empty()) {
            outcome.error = "cannot rewrite " + path + ": " + why;
        }
    }
    if (!outcome.error.empty()) {
        save.cancelWriting();
        return outcome;
    }
    // Replaced only once closed; the lock beside it stays held.
    file.file = Handle();
    if (!save.commit()) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    if (const Handle now = Open(path, 0, OPEN_EXISTING); now.valid()) IdOf(now.get(), outcome.id);
    outcome.rewritten = true;
    return outcome;
}

#endif

}  // namespace history
