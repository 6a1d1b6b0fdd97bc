/*
 * Gathers the caption characters no font can draw and names them in a single stderr line, once the
 * window has painted.
 */
#include "app/MissingFontReport.h"

#include <QWidget>
#include <cstdio>

#include "app/CaptionGlyphs.h"
#include "identity/Identity.h"
#include "window/WhenPaintedAndIdle.h"

namespace {

// The first of the CJK font packages the Debian package recommends for the
// captions.
constexpr char kCaptionFontPackage[] = "fonts-noto-cjk";

void ReportGlyphsMissing(const QWidget& window) {
    const QString missing = CaptionCharactersWithoutGlyphs(window);
    if (missing.isEmpty()) return;
    // The temporary UTF-8 array lives until fprintf returns, so its pointer stays valid.
    std::fprintf(stderr, "%s: no installed font has the glyphs of the captions (%s); install %s\n",
                 calc::identity::kProgramName, missing.toUtf8().constData(), kCaptionFontPackage);
    std::fflush(stderr);
}

}  // namespace

void ReportMissingCaptionFontWhenIdle(QWidget& window) {
    // The lambda holds only a reference, so `window` must still exist when it runs.
    WhenPaintedAndIdle(window, [&window] { ReportGlyphsMissing(window); });
}
