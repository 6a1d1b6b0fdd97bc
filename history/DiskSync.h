#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Putting what was written on the disk, behind one replaceable call so a
// test sees every sync the history makes and can make one fail.
namespace history {

// What a sync puts on the disk.
enum class SyncTarget { FileData, Folder };
// Syncs `handle` (a descriptor; a HANDLE on Windows) and returns 0 or the
// system's error number.
using SyncFunction = std::function<int(SyncTarget target, std::intptr_t handle)>;
// The system's sync: fdatasync for a file's data, fsync for a folder;
// FlushFileBuffers on Windows, where a folder needs none.
int SystemSync(SyncTarget target, std::intptr_t handle);
// Makes every later sync call `sync` instead, and returns the one it
// replaces. Not thread-safe; the file layer is used from one thread.
SyncFunction ReplaceSync(SyncFunction sync);

// Syncs through the present sync function; 0 or the system's error.
int Sync(SyncTarget target, std::intptr_t handle);
// Syncs the folder's entries, so a file created or renamed in it is still
// there after a power failure; 0 or the system's error. A file system that
// cannot sync a folder is no error.
int SyncFolder(const std::string& folder);

}  // namespace history
