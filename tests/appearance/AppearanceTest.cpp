// The contrast arithmetic, the themes' colours held to their figures, and
// the zoom's steps.
#include <gtest/gtest.h>

#include <optional>

#include "appearance/Contrast.h"
#include "appearance/Themes.h"
#include "appearance/Zoom.h"

namespace {

using appearance::ContrastRatio;
using appearance::Rgb;
using appearance::RgbOf;

// The ratio lies between 1, for two equal colours, and 21, for black and white, and the order of
// the two colours makes no difference, so black and white stand in the table both ways round.
TEST(ContrastTest, RatiosAreWcagsFigures) {
    struct Case {
        int line;
        std::uint32_t one, other;
        double ratio;
    };
    // Figures as WCAG's own examples and common checkers give them.
    const Case cases[] = {
        {__LINE__, 0x000000, 0xffffff, 21.0}, {__LINE__, 0xffffff, 0x000000, 21.0},
        {__LINE__, 0x808080, 0x808080, 1.0},  {__LINE__, 0x767676, 0xffffff, 4.54},
        {__LINE__, 0x777777, 0xffffff, 4.48}, {__LINE__, 0x595959, 0xffffff, 7.0},
        {__LINE__, 0xff0000, 0xffffff, 4.0},  {__LINE__, 0x0000ff, 0xffffff, 8.59},
        {__LINE__, 0x00ff00, 0x000000, 15.3}, {__LINE__, 0xffff00, 0x000000, 19.56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The figures in the table are rounded to at most two decimals, hence the tolerance:
        // 0x767676 on white comes to about 4.542 and is listed as 4.54.
        EXPECT_NEAR(ContrastRatio(RgbOf(c.one), RgbOf(c.other)), c.ratio, 0.01);
    }
}

TEST(ThemesTest, EveryTextEdgeAndRingKeepsItsThemesFigure) {
    struct Case {
        int line;
        settings::Theme theme;
        double text;
    };
    const Case cases[] = {
        {__LINE__, settings::Theme::kLight, 4.5},
        {__LINE__, settings::Theme::kDark, 4.5},
        {__LINE__, settings::Theme::kHighContrast, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<appearance::ThemeColours> colours = appearance::ColoursOf(c.theme);
        // A theme without colours ends the whole test here, since the optional must not be
        // dereferenced when it is empty.
        ASSERT_TRUE(colours.has_value());
        const appearance::ThemeColours& t = *colours;
        // 4.5 and 7.0 are exact in binary floating point, so the theme's own figure can be
        // compared without a tolerance.
        EXPECT_EQ(t.textContrast, c.text);
        // Each text on every background it is drawn on.
        const std::pair<Rgb, Rgb> texts[] = {
            {t.windowText, t.window},         {t.text, t.base},         {t.disabledText, t.window},
            {t.disabledText, t.base},         {t.buttonText, t.button}, {t.disabledText, t.button},
            {t.highlightedText, t.highlight}, {t.focus, t.base},
        };
        // Disabled text gets no lower bar than other text, and the focus colour on the base is
        // held to the text figure here as well as to 3.0 below.
        for (const auto& [ink, ground] : texts) EXPECT_GE(ContrastRatio(ink, ground), c.text);
        // A ring or an edge against what lies on either side of it.
        const std::pair<Rgb, Rgb> marks[] = {
            {t.focus, t.window}, {t.focus, t.base}, {t.focus, t.button},
            {t.edge, t.window},  {t.edge, t.base},  {t.highlightedText, t.highlight},
        };
        // The bound for marks is 3.0 in each theme, also in the high contrast one, whose texts
        // must reach 7.0.
        for (const auto& [mark, ground] : marks) EXPECT_GE(ContrastRatio(mark, ground), 3.0);
    }
    EXPECT_FALSE(appearance::ColoursOf(settings::Theme::kSystem).has_value());
}

TEST(ZoomTest, KeysStepBetweenTheLeastAndTheMost) {
    struct Case {
        int line;
        int from, in, out;
    };
    // The ends hold: 100 zoomed out stays 100 and 200 zoomed in stays 200. A value between steps
    // moves to a step, not by 25: 130 goes to 150 or 125, never to 155 or 105.
    const Case cases[] = {
        {__LINE__, 100, 125, 100},
        {__LINE__, 125, 150, 100},
        {__LINE__, 150, 175, 125},
        {__LINE__, 175, 200, 150},
        {__LINE__, 200, 200, 175},
        // Between steps (a hand-edited file): to the step beyond.
        {__LINE__, 130, 150, 125},
        {__LINE__, 199, 200, 175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(appearance::ZoomIn(c.from), c.in);
        EXPECT_EQ(appearance::ZoomOut(c.from), c.out);
    }
}

TEST(ZoomTest, LengthsRoundToTheNearestPixel) {
    struct Case {
        int line;
        int length, percent, zoomed;
    };
    // Halves round away from zero on both sides: 281 at 150 percent is 421.5 and gives 422, and -3
    // at 150 percent is -4.5 and gives -5. Below a half the length rounds down, as 33 at 125
    // percent, 41.25, gives 41.
    const Case cases[] = {
        {__LINE__, 281, 100, 281}, {__LINE__, 281, 150, 422}, {__LINE__, 281, 200, 562},
        {__LINE__, 33, 125, 41},   {__LINE__, 13, 175, 23},   {__LINE__, 0, 200, 0},
        {__LINE__, 1, 150, 2},     {__LINE__, -3, 150, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(appearance::Zoomed(c.length, c.percent), c.zoomed);
    }
}

}  // namespace
