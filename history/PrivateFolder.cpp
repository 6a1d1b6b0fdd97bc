/*
 * Walks up from a wanted folder to the nearest one that exists, checks its owner, then creates the
 * missing ones on the way back down; a separate check judges an existing folder and a link at the
 * file's path. Both report by returned text, empty for no objection.
 */
#include "history/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "history/DiskSync.h"
#include "history/SystemError.h"

namespace history {
namespace {

std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    // "/a" gives "/" rather than an empty string, so the climb in MakeFolder ends at a path stat
    // can find.
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

}  // namespace

std::string MakeFolder(const std::string& folder) {
    std::vector<std::string> missing;
    std::string existing = folder;
    struct stat info {};
    while (::stat(existing.c_str(), &info) != 0) {
        if (errno != ENOENT || existing == "/") return Failure("cannot create", folder, errno);
        missing.push_back(existing);
        existing = ParentOf(existing);
    }
    if (!S_ISDIR(info.st_mode)) return Failure("cannot create", folder, ENOTDIR);
    if (info.st_uid != ::geteuid()) {
        return "cannot create " + folder + ": " + existing + " belongs to another user";
    }
    // Deepest was pushed first, so reverse order makes parents first: with /u present, /u/a/b
    // makes /u/a, then /u/a/b. EEXIST passes because another process may have made the folder
    // since the stat.
    for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
        if (::mkdir(next->c_str(), 0700) != 0 && errno != EEXIST) {
            return Failure("cannot create", *next, errno);
        }
        // A new folder's name is an entry in its parent, so the parent is what must reach the
        // disk.
        if (const int error = SyncFolder(ParentOf(*next)); error != 0) {
            return Failure("cannot save", ParentOf(*next), error);
        }
    }
    return {};
}

std::string Untrusted(const std::string& path, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // Missing, or below a file: opening the file says so.
        return errno == ENOENT || errno == ENOTDIR ? std::string()
                                                   : Failure("cannot examine", folder, errno);
    }
    // Not a folder: likewise.
    if (!S_ISDIR(info.st_mode)) return {};
    if (info.st_uid != ::geteuid()) return "cannot use " + folder + ": it belongs to another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "cannot use " + folder + ": other users can write to it";
    }
    // lstat examines the link itself, where stat would report its target's owner. A failure, as
    // when no file exists yet, is no objection.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && info.st_uid != ::geteuid()) {
        return "cannot open " + path + ": it is a link another user made";
    }
    return {};
}

}  // namespace history
