#pragma once

#include <string>

// Xlib and libwayland write their complaints straight to file descriptor 2,
// past Qt's message handler. While Qt starts, fd 2 points at a memory file
// instead, so a failed start can fold those lines into its one line and a
// good start can show them after all.

// Points fd 2 at a fresh memory file. Does nothing if that cannot be done
// (stderr then stays as it was). Never throws.
void HoldBackStderr();

// Points fd 2 back where it was and returns what was written meanwhile.
// Returns "" when nothing was held back. Never throws except std::bad_alloc.
std::string ReleaseStderr();

// The file descriptor of the real stderr, held back or not: where a report
// must go while fd 2 is held back.
int RealStderr();
