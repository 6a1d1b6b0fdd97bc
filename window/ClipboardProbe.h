#pragma once

#include <chrono>

// Qt reads the X clipboard with up to three requests to its owner, each
// waiting up to 5 s for an answer, with the window frozen meanwhile and
// nothing said. A probe asks the owner once, for the list of formats it
// offers, and waits a bounded time: an owner that does not answer then is
// not asked again by Qt.

enum class ClipboardOwner {
    kAnswers,  // answered the probe, or no probe is needed (not X11, our own)
    kNone,     // nobody owns the clipboard: it is empty
    kSilent,   // did not answer within the wait
};

// Probes the owner of the X clipboard on a connection of its own, waiting
// at most `wait`. Off X11 (offscreen, Wayland) and when this process owns
// the clipboard it returns kAnswers at once; a connection that cannot be
// opened also gives kAnswers, leaving the read to Qt. Never throws.
ClipboardOwner ProbeClipboardOwner(std::chrono::milliseconds wait);
