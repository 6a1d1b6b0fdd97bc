#pragma once

#include <thread>

// Qt reads the system's font configuration (some hundred XML files and the
// font caches, several milliseconds) the first time a widget lays out text,
// after the platform's own set-up. Reading it on another thread while the
// QApplication is built lets the two overlap on machines with more than one
// core. Where fonts are not configured through fontconfig it does nothing.
class FontConfigWarmUp {
public:
    // Starts the reading. Never throws: without a thread Qt reads it later.
    FontConfigWarmUp() noexcept;
    // Waits for the reading to end.
    ~FontConfigWarmUp();

    // Returns once the configuration is read, so that Qt's first use finds
    // it instead of reading it a second time beside this one.
    void Wait() noexcept;

    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread reader_;
};
