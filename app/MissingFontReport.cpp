#include "app/MissingFontReport.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "app/CaptionGlyphs.h"
#include "identity/Identity.h"

namespace {

// The first of the CJK font packages the Debian package recommends for the
// captions.
constexpr char kCaptionFontPackage[] = "fonts-noto-cjk";

class MissingFontReport : public QObject {
public:
    explicit MissingFontReport(QWidget& shown) : QObject(&shown), window(shown) {
        shown.windowHandle()->installEventFilter(this);
        if (shown.windowHandle()->isExposed()) CheckWhenIdle();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The window paints while it handles its expose event.
        if (event->type() == QEvent::Expose) CheckWhenIdle();
        return false;
    }

private:
    void CheckWhenIdle() {
        if (waiting) return;
        waiting = true;
        QTimer::singleShot(0, this, [this] {
            Check();
            deleteLater();
        });
    }

    void Check() const {
        const QString missing = CaptionCharactersWithoutGlyphs(window);
        if (missing.isEmpty()) return;
        std::fprintf(
            stderr, "%s: no installed font has the glyphs of the captions (%s); install %s\n",
            calc::identity::kProgramName, missing.toUtf8().constData(), kCaptionFontPackage);
        std::fflush(stderr);
    }

    QWidget& window;
    bool waiting = false;
};

}  // namespace

void ReportMissingCaptionFontWhenIdle(QWidget& window) { new MissingFontReport(window); }
