#pragma once

class QWidget;

// The window a box raised on behalf of `window` belongs to: the one the
// user is in when that is `window` or another window of the same program
// (the history, the settings), `window` otherwise. A closed box hands the
// focus back to the window it belongs to.
QWidget* WindowUserIsIn(QWidget* window);
