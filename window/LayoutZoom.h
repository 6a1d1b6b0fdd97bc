#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Grows a window laid out by fixed places as a scale factor would: every
// control's place and size, the client's least size, the window's size and
// its font, all from the design's figures (so steps never add up rounding).
// The window keeps its top-left corner.
class LayoutZoom {
public:
    // Remembers the design of `window` and of the controls placed on
    // `client`, as they are now.
    LayoutZoom(QWidget& window, QWidget& client);

    // Lays the window out at `percent` of its design; 100 puts the design
    // back exactly.
    void Apply(int percent);
    int Percent() const { return percent_; }
    // The window's font at the zoom, for the windows that read in it.
    QFont ZoomedFont() const;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect design;
    };

    QWidget& window_;
    QWidget& client_;
    QList<Placed> placed_;
    QSize windowDesign_;
    QSize clientDesign_;
    QFont fontDesign_;
    int percent_ = 100;
};
