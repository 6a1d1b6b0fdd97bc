#pragma once

#include <functional>
#include <memory>

// The ways a desktop session ends a program, made to end it as Ctrl+Q does,
// so that what waits to be saved (a record waiting for another calculator's
// lock) is saved: SIGTERM and SIGHUP (a logout) quit the application's loop;
// and when the toolkit itself ends the process with exit() (the X display
// went away) or says it will end it with _exit() (the Wayland compositor
// went away), where no destructor of the main block runs, `beforeExit` runs.
// On systems without these signals only `beforeExit` is kept.
class EndCleanly {
public:
    // Needs the application object. One at a time.
    explicit EndCleanly(std::function<void()> beforeExit);
    // The signals and Qt's message handling back as they were; `beforeExit`
    // no longer runs.
    ~EndCleanly();

    // Also runs `beforeExit` when Qt's Wayland client says its connection
    // broke (the compositor went away), its last words before it ends the
    // process with _exit(), where nothing else runs. Takes Qt's messages
    // from then on, handing each on as they were handled; call once Qt's
    // start-up messages are no longer held back.
    void WatchForLostWayland();
    EndCleanly(const EndCleanly&) = delete;
    EndCleanly& operator=(const EndCleanly&) = delete;

private:
    struct Signals;
    std::unique_ptr<Signals> signals_;
};
