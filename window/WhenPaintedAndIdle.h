#pragma once

#include <functional>

class QWidget;

// Runs `work` once, after `window` has painted for the first time, when the
// event loop has handled what was queued by then: for start-up work that
// would otherwise delay the first paint. Works whether `window` is shown
// already or later; `work` never runs if `window` is destroyed first.
void WhenPaintedAndIdle(QWidget& window, std::function<void()> work);
