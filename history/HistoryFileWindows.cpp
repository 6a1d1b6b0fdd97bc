// The history file on Windows: a lock file beside it, LockFileEx polled,
// and Qt's file for reading.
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
#include "history/HistoryFilePrivate.h"
#include "history/PollBefore.h"
#include "history/SystemError.h"

#include <windows.h>

namespace history {

using file_private::FolderOf;
using file_private::StreamKept;
using file_private::WriterOf;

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
    bool locked = false;
    PollBefore(deadline, [handle, &error, &locked] {
        OVERLAPPED where{};
        locked = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                              &where) != 0;
        if (locked) return true;
        error = ::GetLastError();
        return error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING;
    });
    return locked;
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
    Locked file = OpenLocked(path);
    if (!file.file.valid()) {
        RewriteOutcome outcome;
        outcome.error = std::move(file.error);
        return outcome;
    }
    const HANDLE handle = file.file.get();
    file_private::RewriteSteps steps;
    steps.id = file.id;
    steps.size = file.size;
    steps.write = [&](QSaveFile& save) {
        return StreamKept([handle](std::int64_t at, char* into,
                                   std::int64_t size) { return ReadSome(handle, at, into, size); },
                          0, file.size, request, WriterOf(save),
                          [&save] { return save.errorString().toStdString(); }, path);
    };
    steps.replace = [&](QSaveFile& save, std::string&) {
        // Replaced only once closed; the lock beside it stays held.
        file.file = Handle();
        return save.commit();
    };
    steps.replaced = [&] {
        FileId id;
        if (const Handle now = Open(path, 0, OPEN_EXISTING); now.valid()) IdOf(now.get(), id);
        return id;
    };
    return file_private::RewriteLocked(path, request, steps);
}

std::string DeleteHistoryFile(const std::string& path) {
    const std::string lockPath = path + kWindowsLockEnding;
    if (QFileInfo::exists(QString::fromStdString(path))) {
        Locked file = OpenLocked(path);
        if (!file.file.valid()) return file.error;
        // Closed first; the lock beside it stays held until the file is gone.
        file.file = Handle();
        if (!::DeleteFileW(Wide(path).c_str())) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) return Failure("cannot delete", path, error);
        }
    }
    // Opened with no sharing only when no other program has it open, and
    // then deleted as it closes: nobody is left waiting on a deleted lock.
    const Handle unused(::CreateFileW(Wide(lockPath).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return {};
}

}  // namespace history
