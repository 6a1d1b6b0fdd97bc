#include "app/GroupBoxFrameStyle.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>

namespace {

// Where Fusion keeps its group-box frame, and the geometry it draws it with.
constexpr char kFusionFramePicture[] =
    ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kFusionGroupBoxTopMargin = 3;
constexpr QMargins kFusionFrameBorder(6, 6, 6, 6);

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle(QStyle* base) : QProxyStyle(base) {}

const QPixmap& GroupBoxFrameStyle::FramePicture() const {
    if (framePictureRead) return framePicture;
    framePictureRead = true;
    if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        return framePicture;
    }
    QFile file(QString::fromLatin1(kFusionFramePicture));
    if (!file.open(QIODevice::ReadOnly)) return framePicture;
    // Naming the format and turning detection off keeps the reader from
    // asking the plugins.
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    framePicture = QPixmap::fromImage(reader.read());
    return framePicture;
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameGroupBox || FramePicture().isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's own placement: a box without a title or check box has its
    // frame at the top, any other below the title line.
    int topMargin = kFusionGroupBoxTopMargin;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    if (box == nullptr || box->isCheckable() || !box->title().isEmpty()) {
        topMargin += qMax(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height());
    }
    qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), kFusionFrameBorder,
                      FramePicture());
}

void UseGroupBoxFrameStyle() {
    QApplication::setStyle(new GroupBoxFrameStyle(QApplication::style()));
}
