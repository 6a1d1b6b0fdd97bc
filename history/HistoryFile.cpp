#include "history/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace history {
namespace {

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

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

// Creates the folder the file lives in, private to its owner.
bool MakeFolderOf(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (QDir(folder).exists()) return true;
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

struct Locked {
    Descriptor fd;
    struct stat info {};
    std::string error;
};

// Opens `path` and takes the exclusive lock. A rewrite may have replaced the
// file while we waited for the lock; then the lock is on the old one, so the
// path is opened again.
Locked OpenLocked(const std::string& path, int flags) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        Descriptor fd(OpenRetryingInterrupts(path, flags));
        if (!fd.valid() && errno == ENOENT && (flags & O_CREAT) && MakeFolderOf(path)) {
            fd = Descriptor(OpenRetryingInterrupts(path, flags));
        }
        if (!fd.valid()) return {Descriptor(), {}, Failure("cannot open", path, errno)};
        Locked locked{std::move(fd), {}, {}};
        if (::fstat(locked.fd.get(), &locked.info) != 0) {
            return {Descriptor(), {}, Failure("cannot examine", path, errno)};
        }
        if (!S_ISREG(locked.info.st_mode)) return locked;
        int status;
        do {
            status = ::flock(locked.fd.get(), LOCK_EX);
        } while (status != 0 && errno == EINTR);
        // A file system without locks still gets the line, just unguarded.
        if (status != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
            return {Descriptor(), {}, Failure("cannot lock", path, errno)};
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || !(IdOf(now) == IdOf(locked.info))) continue;
        // The size as it is under the lock: whoever held it before may have
        // appended since the file was opened.
        if (::fstat(locked.fd.get(), &locked.info) != 0) {
            return {Descriptor(), {}, Failure("cannot examine", path, errno)};
        }
        return locked;
    }
    return {Descriptor(), {}, "cannot lock " + path + ": it keeps being replaced"};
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

#endif

constexpr std::int64_t kBlockBytes = std::int64_t{1} << 20;
constexpr std::int64_t kProgressEvery = std::int64_t{4} << 20;

// Writes what `request` keeps of the file to `save`; returns why it stopped,
// or nothing once all is written.
std::string StreamKept(const ReadBlock& read, std::int64_t size, const RewriteRequest& request,
                       QSaveFile& save, const std::string& path) {
    std::size_t unreadable = 0;
    bool writeFailed = false;
    std::int64_t reported = 0;
    const auto write = [&](std::string_view bytes) {
        writeFailed = writeFailed || save.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                                         static_cast<qint64>(bytes.size());
    };
    const bool read_ok = ForEachLine(
        read, 0, size, kMaxLineBytes,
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
    if (writeFailed) return "cannot rewrite " + path + ": " + save.errorString().toStdString();
    if (request.check) return request.check();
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
        return outcome;
    }
    const bool regular = S_ISREG(file.info.st_mode);
    std::string fresh;
    if (regular && !EndsInLineBreak(file.fd.get(), file.info.st_size)) {
        fresh = "\n";
        fresh += line;
        line = fresh;
    }
    if (!WriteAll(file.fd.get(), line)) {
        outcome.error = Failure("cannot write to", path, errno);
        return outcome;
    }
    // Out of the process is not yet on the disk: sync before "=" returns.
    if (regular && ::fdatasync(file.fd.get()) != 0) {
        outcome.error = Failure("cannot save", path, errno);
        return outcome;
    }
    if (regular) {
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
    outcome.error = StreamKept([fd](std::int64_t at, char* into,
                                    std::int64_t size) { return PreadSome(fd, at, into, size); },
                               file.info.st_size, request, save, path);
    if (!outcome.error.empty()) {
        save.cancelWriting();
        return outcome;
    }
    // QSaveFile keeps the old file's mode; a history is private either way.
    const bool written = save.setPermissions(QFile::ReadOwner | QFile::WriteOwner) && save.commit();
    if (!written) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0) outcome.id = IdOf(now);
    outcome.rewritten = true;
    // The lock on the replaced file goes with `file`; appenders waiting on it
    // see the new file and open it.
    return outcome;
}

#else

// Elsewhere Qt's files stand in: appends are still one unbuffered write, but
// without the lock against a concurrent rewrite.
AppendOutcome AppendLine(const std::string& path, std::string_view line) {
    AppendOutcome outcome;
    QFile file(QString::fromStdString(path));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        outcome.error = "cannot open " + path + ": " + file.errorString().toStdString();
        return outcome;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    std::string bytes(line);
    const qint64 size = file.size();
    if (size > 0 && file.seek(size - 1) && file.read(1) != "\n") bytes.insert(0, "\n");
    file.seek(file.size());
    const qint64 start = file.size() + (bytes.size() > line.size() ? 1 : 0);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        outcome.error = "cannot write to " + path + ": " + file.errorString().toStdString();
        return outcome;
    }
    outcome.offset = start;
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
    FileReader reader;
    outcome.error = reader.Open(path);
    if (!outcome.error.empty()) return outcome;
    if (reader.exists() && !reader.regular()) {
        outcome.error = "cannot rewrite " + path + ": it is not a regular file";
        return outcome;
    }
    const std::int64_t size = reader.Size();
    if (size < request.listedEnd) {
        outcome.changedSinceListed = true;
        outcome.error = "cannot rewrite " + path + ": another program changed it since it was read";
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    if (!save.open(QIODevice::WriteOnly)) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    outcome.error =
        StreamKept([&reader](std::int64_t at, char* into,
                             std::int64_t count) { return reader.ReadAt(at, into, count); },
                   size, request, save, path);
    if (!outcome.error.empty()) {
        save.cancelWriting();
        return outcome;
    }
    if (!save.commit()) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    outcome.rewritten = true;
    return outcome;
}

#endif

}  // namespace history
