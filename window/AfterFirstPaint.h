#pragma once

#include <functional>

class QWidget;

// Runs `work` once, right after `window`'s first paint: it is queued behind
// the first exposure, whose paint Qt does before it returns to the event
// loop. Call before the window shows. Work that the window may need sooner
// must also be done on demand.
void AfterFirstPaint(QWidget& window, std::function<void()> work);
