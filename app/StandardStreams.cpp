#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "identity/Identity.h"

namespace {

#ifdef _WIN32
// A windowed program started from Explorer has no standard handles at all.
bool IsClosed(int fd) { return _get_osfhandle(fd) < 0; }
constexpr char kNullDevice[] = "NUL";
#else
bool IsClosed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }
constexpr char kNullDevice[] = "/dev/null";
#endif

int ReportWriteError(int error) {
    std::fprintf(stderr, "%s: write error: %s\n", calc::identity::kProgramName,
                 std::strerror(error));
    return 1;
}

}  // namespace

ClosedStreams ReopenClosedStandardStreams() {
    const ClosedStreams closed{IsClosed(STDIN_FILENO), IsClosed(STDOUT_FILENO),
                               IsClosed(STDERR_FILENO)};
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (!IsClosed(fd)) continue;
        // open() takes the lowest free descriptor, this one, as the lower
        // ones are open by now; dup2 makes sure.
        const int opened = open(kNullDevice, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened > fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return closed;
}

int PrintToStdout(std::string_view text, bool stdoutWasClosed) {
    // Nothing can have been written into /dev/null on a closed stdout's
    // behalf; the user asked for the text and did not get it.
    if (stdoutWasClosed) return ReportWriteError(EBADF);
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk shows only when the buffer is flushed.
    if (std::fflush(stdout) != 0 || !written || std::ferror(stdout)) {
        return ReportWriteError(errno != 0 ? errno : EIO);
    }
    return 0;
}
