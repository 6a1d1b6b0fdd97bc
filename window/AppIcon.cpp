#include "window/AppIcon.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <utility>

#include "identity/Identity.h"
#include "window/AppIconPixels.h"
#include "window/WhenPaintedAndIdle.h"

namespace {

// The compiled-in copy, from pixels rather than an image file: Qt's image
// reader loads every image-format plugin before it reads a PNG.
QIcon CompiledIcon() {
    const std::pair<int, const std::uint32_t*> sizes[] = {{16, app_icon_pixels::kIcon16},
                                                          {32, app_icon_pixels::kIcon32},
                                                          {48, app_icon_pixels::kIcon48},
                                                          {64, app_icon_pixels::kIcon64}};
    QIcon icon;
    for (const auto& [size, pixels] : sizes) {
        const QImage image(reinterpret_cast<const uchar*>(pixels), size, size,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

QIcon ApplicationIcon() {
    // hicolor, the theme of a desktop without one, holds the very images
    // compiled in: reading them back would only load the image plugins.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QStringLiteral("hicolor")) return CompiledIcon();
    return QIcon::fromTheme(QString::fromLatin1(calc::identity::kAppId), CompiledIcon());
}

void SetIconAfterFirstPaint(QWidget& window) {
    WhenPaintedAndIdle(window, [&window] { window.setWindowIcon(ApplicationIcon()); });
}
