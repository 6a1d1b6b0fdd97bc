#include "history/HistoryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

#if defined(Q_OS_UNIX)

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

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

bool ReadAll(int fd, std::int64_t offset, std::int64_t end, std::string& out) {
    if (end <= offset) return true;
    out.resize(static_cast<std::size_t>(end - offset));
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    out.resize(done);
    return true;
}

bool EndsInLineBreak(int fd, std::int64_t size) {
    char last = '\n';
    return size == 0 || ::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1 || last == '\n';
}

#endif

}  // namespace

#if defined(Q_OS_UNIX)

ReadOutcome ReadFileFrom(const std::string& path, std::int64_t offset) {
    ReadOutcome outcome;
    // Non-blocking, so a pipe in the file's place cannot hang the window.
    Descriptor fd(OpenRetryingInterrupts(path, O_RDONLY | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno != ENOENT) outcome.error = Failure("cannot open", path, errno);
        return outcome;
    }
    outcome.exists = true;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        outcome.error = Failure("cannot examine", path, errno);
        return outcome;
    }
    outcome.id = IdOf(info);
    if (S_ISDIR(info.st_mode)) {
        outcome.error = Failure("cannot read", path, EISDIR);
        return outcome;
    }
    outcome.regular = S_ISREG(info.st_mode);
    outcome.size = outcome.regular ? static_cast<std::int64_t>(info.st_size) : 0;
    if (outcome.regular && !ReadAll(fd.get(), offset, info.st_size, outcome.bytes)) {
        outcome.error = Failure("cannot read", path, errno);
    }
    return outcome;
}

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

RewriteOutcome RewriteFile(const std::string& path, const Edit& edit) {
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
    std::string bytes;
    if (!ReadAll(file.fd.get(), 0, file.info.st_size, bytes)) {
        outcome.error = Failure("cannot read", path, errno);
        return outcome;
    }
    std::string why;
    std::optional<std::string> replacement = edit(bytes, why);
    if (!replacement) {
        outcome.error = std::move(why);
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    // QSaveFile keeps the old file's mode; a history is private either way.
    const bool written =
        save.open(QIODevice::WriteOnly) &&
        save.write(replacement->data(), static_cast<qint64>(replacement->size())) ==
            static_cast<qint64>(replacement->size()) &&
        save.setPermissions(QFile::ReadOwner | QFile::WriteOwner) && save.commit();
    if (!written) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) == 0) outcome.id = IdOf(now);
    outcome.rewritten = true;
    outcome.bytes = std::move(*replacement);
    // The lock on the replaced file goes with `file`; appenders waiting on it
    // see the new file and open it.
    return outcome;
}

#else

// Elsewhere Qt's files stand in: appends are still one unbuffered write, but
// without the lock against a concurrent rewrite.
ReadOutcome ReadFileFrom(const std::string& path, std::int64_t offset) {
    ReadOutcome outcome;
    QFile file(QString::fromStdString(path));
    if (!file.exists()) return outcome;
    outcome.exists = true;
    outcome.regular = QFileInfo(file).isFile();
    if (QFileInfo(file).isDir()) {
        outcome.error = "cannot read " + path + ": it is a folder";
        return outcome;
    }
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset)) {
        outcome.error = "cannot read " + path + ": " + file.errorString().toStdString();
        return outcome;
    }
    outcome.size = file.size();
    outcome.bytes = file.readAll().toStdString();
    return outcome;
}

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

RewriteOutcome RewriteFile(const std::string& path, const Edit& edit) {
    RewriteOutcome outcome;
    ReadOutcome read = ReadFileFrom(path, 0);
    if (!read.error.empty()) {
        outcome.error = std::move(read.error);
        return outcome;
    }
    std::string why;
    std::optional<std::string> replacement = edit(read.bytes, why);
    if (!replacement) {
        outcome.error = std::move(why);
        return outcome;
    }
    QSaveFile save(QString::fromStdString(path));
    if (!save.open(QIODevice::WriteOnly) ||
        save.write(replacement->data(), static_cast<qint64>(replacement->size())) !=
            static_cast<qint64>(replacement->size()) ||
        !save.commit()) {
        outcome.error = "cannot rewrite " + path + ": " + save.errorString().toStdString();
        return outcome;
    }
    outcome.rewritten = true;
    outcome.bytes = std::move(*replacement);
    return outcome;
}

#endif

}  // namespace history
