#pragma once

class QWidget;

// The compose input context (Qt's default on X11 and Wayland when no input
// method is configured) reads the locale's key-composition table, thousands
// of lines, on the first key press that reaches a field taking input, which
// made the first key cost several times a later one. This does that work
// once `window` has been painted, when the event loop is idle. Other input
// contexts talk to an input method that must see only the user's keys, and
// are left alone. Call after `window` is shown.
void WarmUpInputContextWhenIdle(QWidget& window);
