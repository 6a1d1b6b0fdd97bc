#pragma once

class QWidget;

// Once `window` has been painted, when the event loop is idle, checks that
// its font draws every caption; if not, prints one line naming a package
// that has the glyphs, and the program goes on. Call after `window` is shown.
void ReportMissingCaptionFontWhenIdle(QWidget& window);
