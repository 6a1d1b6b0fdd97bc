#pragma once

#include <QPixmap>
#include <QProxyStyle>

// A style that draws exactly as the style it wraps, except that under Fusion
// a group box's frame picture is decoded as the PNG it is. Fusion loads that
// picture by file name, and Qt then loads every image-format plugin (gif,
// ico, jpeg) to ask whether one of them claims it: time at every start for
// a picture the built-in PNG reader decodes alone.
class GroupBoxFrameStyle : public QProxyStyle {
public:
    // Wraps `base` and owns it.
    explicit GroupBoxFrameStyle(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    // Fusion's frame picture, decoded on first use; null when the base style
    // is not Fusion or the picture is not where Fusion keeps it.
    const QPixmap& FramePicture() const;

    mutable QPixmap framePicture;
    mutable bool framePictureRead = false;
};

// Makes the application's style (whatever -style or the desktop chose) a
// GroupBoxFrameStyle over it. Call once, after the QApplication exists.
void UseGroupBoxFrameStyle();
