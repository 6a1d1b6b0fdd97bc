#include "settings/GuardedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>

#include "history/PrivateFolder.h"
#include "history/SystemError.h"
#include "settings/PromptLock.h"

namespace settings {
namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string NotRegular(const std::string& path) { return path + " is no regular file"; }
std::string TooLarge(const std::string& path) { return path + " is larger than 1 MiB"; }

// Closes a descriptor however the read ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileBytes ReadGuarded(const QString& path) {
    FileBytes read;
    const std::string file = Native(path);
    if (std::string why = history::Untrusted(file, FolderOf(file)); !why.empty()) {
        read.exists = true;
        read.problem = std::move(why);
        return read;
    }
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return read;
        read.exists = true;
        read.problem = history::Failure("cannot open", file, errno);
        return read;
    }
    const Descriptor open(fd);
    read.exists = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.problem = history::Failure("cannot examine", file, errno);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.problem = S_ISDIR(info.st_mode) ? history::Failure("cannot read", file, EISDIR)
                                             : NotRegular(file);
        return read;
    }
    if (info.st_size > kMaxSettingsBytes) {
        read.problem = TooLarge(file);
        return read;
    }
    // Room for one byte more than fstat said, so a file that grew since
    // shows, and then up to one byte past the cap.
    read.bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
    qint64 got = 0;
    for (;;) {
        if (got == read.bytes.size()) {
            if (got > kMaxSettingsBytes) break;
            read.bytes.resize(kMaxSettingsBytes + 1);
        }
        const ssize_t part = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) {
            read.problem = history::Failure("cannot read", file, errno);
            read.bytes.clear();
            return read;
        }
        if (part == 0) break;
        got += part;
    }
    if (got > kMaxSettingsBytes) {
        read.problem = TooLarge(file);
        read.bytes.clear();
        return read;
    }
    read.bytes.truncate(got);
    read.bytes.squeeze();
    return read;
}

std::string PrepareSave(const QString& path, int lockWaitMs, FileOwner& owner) {
    owner = FileOwner{};
    if (path.isEmpty()) return "there is no home folder to keep them in";
    const std::string file = Native(path);
    const std::string folder = FolderOf(file);
    if (std::string why = history::Untrusted(file, folder); !why.empty()) return why;
    if (std::string why = history::MakeFolder(folder); !why.empty()) return why;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        // QSettings reads the whole file again before it writes.
        if (!S_ISREG(info.st_mode)) return NotRegular(file);
        if (info.st_size > kMaxSettingsBytes) return TooLarge(file);
        owner = FileOwner{true, info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return history::Failure("cannot examine", file, errno);
    }
    // QSettings waits for its lock on the caller's thread until the lock is
    // 30 s old; taken and freed here first, it finds it free.
    QLockFile lock(path + QStringLiteral(".lock"));
    QString holder;
    if (TakeLockPromptly(lock, lockWaitMs, holder)) return {};
    if (holder.isEmpty()) return {};  // the save itself says what failed
    return "its lock " + file + ".lock is held by " + holder.toStdString();
}

void KeepOwner(const QString& path, const FileOwner& owner) {
    if (!owner.known) return;
    const std::string file = Native(path);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return;
    if (info.st_uid == owner.uid && info.st_gid == owner.gid) return;
    // Only root can give a file away; anyone else saving a file of another
    // user in a folder of their own makes it theirs, as any editor would.
    [[maybe_unused]] const int ignored = ::chown(file.c_str(), owner.uid, owner.gid);
}

}  // namespace settings
