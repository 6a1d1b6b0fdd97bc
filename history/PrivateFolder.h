#pragma once

#include <string>

// The history's folder on POSIX systems: trusted only when it is the user's
// own and closed to other users, and made only under a folder of the user's
// own, so another user can neither choose the file the history goes to nor
// be handed the user's folders (root running with the user's HOME).
namespace history {

// Creates `folder` and the folders above it that are missing, with mode
// 0700, syncing each one's parent, but only under a folder of the user's
// own. Returns why not, or "".
std::string MakeFolder(const std::string& folder);

// Why the history file may not be used at `path` in `folder`, or "" when
// it may: the folder must be the user's own and not writable by group or
// others, and a link in the file's place the user's own. With those, no
// other user can swap the file for another between this check and the
// open. A missing folder is no reason.
std::string Untrusted(const std::string& path, const std::string& folder);

}  // namespace history
