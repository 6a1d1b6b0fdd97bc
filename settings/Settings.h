#pragma once

namespace settings {

// Where the history goes.
enum class HistoryMode {
    // On disk, read and appended (the default).
    kAlways,
    // Kept in memory for this run; the file is neither read nor written.
    kThisSession,
    // No records at all.
    kNever,
};

// How the calculator's windows are coloured.
enum class Theme {
    // As the desktop colours them (the default).
    kSystem,
    kLight,
    kDark,
    kHighContrast,
};

// The user's choices. Every default is the calculator's own behaviour
// without settings.
struct Settings {
    HistoryMode history = HistoryMode::kAlways;
    // 0: every record is kept; N: the newest N are, older ones go at the
    // next rewrite of the file.
    int keepLast = 0;
    // True: `decimals` digits after the point; false: 15 significant digits,
    // or at most `maxDecimals` with `atMostDecimals`.
    bool fixedDecimals = false;
    int decimals = 2;
    // The locale's digit grouping in the result field and the history window.
    bool grouping = false;
    bool alwaysOnTop = false;
    // Enter and the keypad's Enter press "=" wherever the focus is.
    bool enterCalculates = false;
    Theme theme = Theme::kSystem;
    // The windows' zoom in percent: 100 is the design's layout.
    int zoom = 100;
    // With `fixedDecimals` false: at most `maxDecimals` digits after the
    // point, rounded as the fixed choice is, with no trailing zeros.
    bool atMostDecimals = false;
    int maxDecimals = 9;
    // Escape presses C wherever the focus is in the calculator.
    bool escapeClears = false;
    // A symbol the entry rules refuse says why in a tool tip at the entry.
    bool explainRefusals = false;

    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr int kMaxDecimals = 10;
inline constexpr int kMaxKeepLast = 1000000000;
inline constexpr int kMinZoom = 100;
inline constexpr int kMaxZoom = 200;
inline constexpr int kMaxAtMostDecimals = 15;

}  // namespace settings
