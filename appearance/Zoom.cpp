/*
 * Steps a zoom percent along a grid of kZoomStep counted from kLeastZoom, and scales lengths by
 * it.
 */
#include "appearance/Zoom.h"

#include <algorithm>

namespace appearance {

int ZoomIn(int percent) {
    const int above = (std::max(percent, kLeastZoom) - kLeastZoom) / kZoomStep * kZoomStep +
                      kLeastZoom + kZoomStep;
    return std::min(above, kMostZoom);
}

int ZoomOut(int percent) {
    const int clamped = std::min(percent, kMostZoom);
    // Rounds up to a step, then goes one down: 30 above the least gives 50, then 25.
    const int below =
        (clamped - kLeastZoom + kZoomStep - 1) / kZoomStep * kZoomStep + kLeastZoom - kZoomStep;
    return std::max(below, kLeastZoom);
}

int Zoomed(int length, int percent) {
    // Rounded half away from zero, in integers.
    const long long scaled = static_cast<long long>(length) * percent;
    // 5 at 150 gives (750 + 50) / 100 = 8.
    return static_cast<int>(scaled >= 0 ? (scaled + 50) / 100 : (scaled - 50) / 100);
}

}  // namespace appearance
