#pragma once

#include "settings/Settings.h"

namespace appearance {

// The zoom of the calculator's windows, in percent of the design's layout.
inline constexpr int kLeastZoom = settings::kMinZoom;
inline constexpr int kMostZoom = settings::kMaxZoom;
inline constexpr int kZoomStep = 25;

// The next step above `percent` (Ctrl+=), at most kMostZoom. A percent
// between steps goes to the step above it. Never throws.
int ZoomIn(int percent);

// The next step below `percent` (Ctrl+-), at least kLeastZoom. Never throws.
int ZoomOut(int percent);

// `length` of the design's layout at `percent`, rounded to the nearest
// pixel. Never throws.
int Zoomed(int length, int percent);

}  // namespace appearance
