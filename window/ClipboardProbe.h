#pragma once

#include <QString>
#include <chrono>
#include <optional>

// Qt reads the X clipboard with up to three requests to its owner, each
// waiting up to 5 s for an answer, with the window frozen meanwhile and
// nothing said. Here the whole read, the question for the formats the owner
// offers and the transfer of the text however many pieces it comes in, has
// one bounded wait: an owner that stalls, dies or trickles is given up on.

enum class ClipboardOwner {
    kAnswers,  // gave its text, or no reading here is needed (not X11, our own)
    kNone,     // nobody owns the clipboard, or it holds no text
    kSilent,   // did not finish within the wait
};

struct ClipboardRead {
    ClipboardOwner owner = ClipboardOwner::kAnswers;
    // The text, when it was read here; with kAnswers and no text, read the
    // clipboard through Qt (it answers at once then).
    std::optional<QString> text;
};

// Reads the text of the X clipboard on a connection of its own, waiting at
// most `wait` in all. Off X11 (offscreen, Wayland) and when this process owns
// the clipboard it returns kAnswers without text at once; a connection that
// cannot be opened does too, leaving the read to Qt. Throws std::bad_alloc
// only.
ClipboardRead ReadClipboard(std::chrono::milliseconds wait);
