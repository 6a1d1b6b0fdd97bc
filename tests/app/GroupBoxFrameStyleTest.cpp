/*
 * Compares pixel by pixel what GroupBoxFrameStyle draws with what its base style draws alone. Each
 * test creates the same base style twice, wraps one of the two, and has Drawn render an identical
 * box with both. The expected picture is drawn in the same run, so no stored image has to match
 * the fonts or scaling of the machine.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <memory>

#include "app/GroupBoxFrameStyle.h"

namespace {

// One box drawn by `style`, at the calculator's size.
QImage Drawn(QStyle* style, const QString& title, bool checkable) {
    QGroupBox box(title);
    box.setStyle(style);
    box.setCheckable(checkable);
    box.resize(129, 145);
    // grab() renders the box without showing it. setStyle takes no ownership, so the caller's
    // style has to outlive the box, which ends here.
    return box.grab().toImage();
}

// The frame must look exactly as Fusion's own, wherever the box has one.
TEST(GroupBoxFrameStyleTest, DrawsEveryBoxAsFusionDoes) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    GroupBoxFrameStyle wrapped(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Case {
        int line;
        const char* title;
        bool checkable;
    };
    const Case cases[] = {
        {__LINE__, "", false},
        {__LINE__, "Func", false},
        {__LINE__, "", true},
        {__LINE__, "Func", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString title = QString::fromLatin1(c.title);
        const QImage expected = Drawn(fusion.get(), title, c.checkable);
        EXPECT_EQ(Drawn(&wrapped, title, c.checkable), expected);
    }
}

// Another style's frames are that style's.
TEST(GroupBoxFrameStyleTest, LeavesOtherStylesAlone) {
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    GroupBoxFrameStyle wrapped(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_EQ(Drawn(&wrapped, QString(), false), Drawn(windows.get(), QString(), false));
}

}  // namespace
