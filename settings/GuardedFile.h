#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <string>

// The settings file on POSIX systems, as careful as the history file: only
// a regular file of a trusted folder is read, and only a bounded amount of
// it; a save goes only where no other user could have chosen the file, and
// never waits long for a lock.
namespace settings {

// Larger than any settings file this program writes by far.
inline constexpr qint64 kMaxSettingsBytes = 1 << 20;

struct FileBytes {
    // False when there is no file (a missing one, or one below a plain file).
    bool exists = false;
    QByteArray bytes;
    // Why the file is not read, "" when it was: an untrusted folder or link,
    // no regular file, one larger than kMaxSettingsBytes, a system error.
    std::string problem;
};

// Reads the file at `path` without blocking (a FIFO or device in its place
// is refused, not opened for good). Never throws except std::bad_alloc.
FileBytes ReadGuarded(const QString& path);

// Who owned the file a save replaces.
struct FileOwner {
    bool known = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Makes the way for a save of the file at `path`: the folder trusted (or
// made, only under a folder of the effective user's own), the file, when
// there is one, a regular one within the cap, and its lock free or taken
// within `lockWaitMs`. Returns why not, "" when the save may go on; `owner`
// then holds the file's owner. Never throws except std::bad_alloc.
std::string PrepareSave(const QString& path, int lockWaitMs, FileOwner& owner);

// Gives the file a save wrote back the owner and group it had (root saving
// with a user's HOME), as far as the system allows.
void KeepOwner(const QString& path, const FileOwner& owner);

}  // namespace settings
