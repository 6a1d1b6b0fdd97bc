#pragma once

#include <optional>
#include <string>

class QApplication;
class QWidget;

// The steps the calculator takes around making its window, shared by the
// main block and the first-paint benchmark so the benchmark times exactly
// what a user's start does.

// Sets up `application` before the window is made: the group-box style, the
// desktop entry the window belongs to, the program name (the history's folder
// is named after it), Qt's own texts in Traditional Chinese and the one
// painting thread (app/PaintingThread.h).
void SetUpApplication(QApplication& application);

// The one line to print, and exit with status 1, when `shown` got no window
// from the platform (one that draws only Vulkan surfaces, say); nothing
// when it did. Never throws except std::bad_alloc.
std::optional<std::string> WhyNoWindow(const QWidget& shown);

// Starts the one-time work that waits until `window`, just shown, has been
// painted and the loop is idle: the input context's table and the check of
// the captions' font.
void StartIdleWork(QWidget& window);
