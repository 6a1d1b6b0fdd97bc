// A window placed beside another: never over it where the screen has room.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "window/WindowPlacement.h"

namespace {

TEST(WindowPlacement, BesideTheAnchorRightThenLeftElseOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        int line;
        QRect anchor;
        QSize window;
        QPoint expected;
    };
    const int right = screen.right() + 1;
    const Case cases[] = {
        // Room on the right: 8 pixels right of the anchor, top edges level.
        {__LINE__, {0, 50, 200, 100}, {300, 100}, {208, 50}},
        // None on the right, room on the left.
        {__LINE__, {right - 200, 50, 200, 100}, {300, 100}, {right - 200 - 8 - 300, 50}},
        // Room on neither side: against the screen's right edge.
        {__LINE__, {100, 50, 200, 100}, {right - 50, 100}, {50, 50}},
        // Low on the screen: moved up until its bottom is on it.
        {__LINE__,
         {0, screen.bottom() - 20, 200, 100},
         {300, 200},
         {208, screen.bottom() + 1 - 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QWidget anchor;
        anchor.setGeometry(c.anchor);
        QWidget window;
        window.resize(c.window);
        PlaceBeside(window, anchor);
        EXPECT_EQ(window.pos(), c.expected);
    }
}

}  // namespace
