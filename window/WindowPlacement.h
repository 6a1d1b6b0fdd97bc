#pragma once

class QWidget;

// Moves `window` (a top-level window at its final size) beside `anchor`, to
// the right of its frame with a small gap, or to the left when the right
// side of the screen has no room for it, so it never covers `anchor`. Where
// neither side has room it stays on the screen, left edge first.
void PlaceBeside(QWidget& window, const QWidget& anchor);

// Resizes `window` to what its contents ask for, but no larger than the
// available part of `anchor`'s screen holds with a frame like `anchor`'s
// (then its contents scroll); a wrapping layout gets the height it needs at
// the width it gets.
void FitOnScreen(QWidget& window, const QWidget& anchor);
