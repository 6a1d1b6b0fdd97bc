#include "history/CheckedSave.h"

#include <cerrno>
#include <cstring>

namespace history {

std::string FlushBeforeCommit(QSaveFile& save) {
    errno = 0;
    if (save.flush()) return {};
    // Qt names no reason for a failed flush; the system's is still there.
    const int error = errno;
    return error != 0 ? std::strerror(error) : save.errorString().toStdString();
}

}  // namespace history
