#pragma once

#include <string_view>

// The three standard streams a start may find closed, and writing the one
// text a command-line answer prints.

// Which of stdin, stdout and stderr were closed when the program started.
struct ClosedStreams {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Opens /dev/null on each of file descriptors 0, 1 and 2 that is closed, so
// the first file or socket the program opens later cannot take its place
// (an X connection on fd 2 would get every warning written into it).
// Call it before anything opens a file. Returns which were closed. Never
// throws.
ClosedStreams ReopenClosedStandardStreams();

// Writes `text` to stdout and makes sure it got there. Returns 0, or 1 after
// "calculator: write error: REASON" on stderr when stdout was closed at
// start (`stdoutWasClosed`) or the write or flush failed (a full disk, a
// closed pipe). Never throws.
int PrintToStdout(std::string_view text, bool stdoutWasClosed);
