// The zoom of the calculator window: the layout grows as one, from the
// settings file, the settings window and the keys.
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <map>

#include "SettingsFixture.h"
#include "window/HelpWindow.h"
#include "window/HistoryWindow.h"

namespace {

// The controls the layout names, by name, with their places on their parents.
std::map<QString, QRect> Places(const QWidget& window) {
    // Keyed by object name, so two widgets that shared a name would leave one entry, the later
    // one's.
    std::map<QString, QRect> places;
    const auto* client = window.findChild<QWidget*>(QStringLiteral("FormClient"));
    // Without the client area the map comes back empty, and the caller sees that as a map of size
    // 0.
    if (client == nullptr) return places;
    for (const QWidget* widget : client->findChildren<QWidget*>()) {
        // findChildren goes down through all levels and also returns children that are windows of
        // their own; those do not belong to this layout. Unnamed widgets would all fall on the one
        // empty key.
        if (widget->window() != &window || widget->objectName().isEmpty()) continue;
        // Qt gives this prefix to the parts it builds inside its own widgets, such as a scroll
        // area's viewport.
        if (widget->objectName().startsWith(QLatin1String("qt_"))) continue;
        places[widget->objectName()] = widget->geometry();
    }
    return places;
}

// Whether `widget`'s text shows whole: captions and fields in their height
// and captions in their width (a caption's padding spaces may be cut),
// buttons within the room their style leaves for a caption.
testing::AssertionResult ShowsItsTextWhole(const QWidget& widget) {
    const QFontMetrics metrics = widget.fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QRect text = metrics.boundingRect(label->text().trimmed());
        if (text.width() <= label->width() && metrics.height() <= label->height()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "caption " << text.width() << "x" << metrics.height()
                                           << " in " << label->width() << "x" << label->height();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        // initFrom takes the button's rectangle, state and font metrics, which the style needs to
        // work out the contents rectangle.
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int width = metrics.horizontalAdvance(button->text());
        // The height may exceed the style's room by two pixels: room 18 high still passes a font
        // 20 high. The width has no such allowance.
        if (width <= room.width() && metrics.height() <= room.height() + 2) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "button " << width << "x" << metrics.height()
                                           << " in " << room.width() << "x" << room.height();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        // Two pixels of the height are kept from the text, so a field 20 high takes a font up to
        // 18 high.
        if (metrics.height() <= field->height() - 2) return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "field's text " << metrics.height() << " high in " << field->height();
    }
    // Other kinds of widget pass, so a caller can hand over every child without sorting them
    // first.
    return testing::AssertionSuccess();
}

// Measures the form the base fixture starts and holds every later zoom against that, so no
// expected sizes are written down here.
class ZoomTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Taken before a test can zoom or replace the form, since both members stand for 100 %.
        design = Places(*form);
        designSize = form->size();
    }
    void TearDown() override {
        // The form goes first, so nothing it does while closing can come after the defaults are
        // written. The defaults keep one test's zoom from reaching the next.
        form.reset();
        WriteSettings(settings::Settings{});
    }

    void OpenAt(int zoom) {
        // The old form is gone before the new settings are used, so two forms never run side by
        // side.
        form.reset();
        settings::Settings chosen;
        chosen.zoom = zoom;
        form = StartCalculatorWith(chosen, history.filePath(QStringLiteral("h.txt")));
    }

    // Waits until the window has the size of its design at `percent`.
    testing::AssertionResult ZoomedTo(int percent) const {
        // Rounded to the nearest pixel: a design 333 wide is 416.25 at 125 %, so 416 is wanted.
        const QSize wanted(static_cast<int>(std::lround(designSize.width() * percent / 100.0)),
                           static_cast<int>(std::lround(designSize.height() * percent / 100.0)));
        // Runs the event loop while it waits, as a resize may take effect only after the call that
        // asked for it.
        if (QTest::qWaitFor([&] { return form->size() == wanted; }, 2000)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "window " << form->width() << "x" << form->height()
                                           << ", not " << wanted.width() << "x" << wanted.height();
    }

    // Read back through LoadSettings and not from the form, so it shows what was really stored.
    int SavedZoom() const { return settings::LoadSettings().settings.zoom; }

    std::map<QString, QRect> design;
    QSize designSize;
    QTemporaryDir history;
};

TEST_F(ZoomTest, EveryControlKeepsItsScaledPlaceAndShowsItsTextWhole) {
    for (const int percent : {150, 200}) {
        SCOPED_TRACE(percent);
        OpenAt(percent);
        ASSERT_TRUE(ZoomedTo(percent));
        EXPECT_EQ(form->pos(), QPoint(194, 108)) << "the stored place";
        const double f = percent / 100.0;
        const std::map<QString, QRect> zoomed = Places(*form);
        // Stops here on a different count, because at() below throws for a name that is missing.
        ASSERT_EQ(zoomed.size(), design.size());
        for (const auto& [name, rect] : design) {
            SCOPED_TRACE(name.toStdString());
            const QRect now = zoomed.at(name);
            // Every edge where the design's edge lands, to the pixel.
            EXPECT_NEAR(now.left(), rect.left() * f, 1);
            EXPECT_NEAR(now.top(), rect.top() * f, 1);
            // QRect::right() is the last pixel inside, one short of the edge. With left 10 and
            // width 20 it is 29, the edge is 30, and at 200 % that edge lands on 60.
            EXPECT_NEAR(now.right() + 1, (rect.right() + 1) * f, 1);
            EXPECT_NEAR(now.bottom() + 1, (rect.bottom() + 1) * f, 1);
        }
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            // Child windows such as the history are not part of the form's own layout.
            if (widget->window() != form.get()) continue;
            EXPECT_TRUE(ShowsItsTextWhole(*widget)) << widget->objectName().toStdString();
        }
        // The design's font is 8 points, so 12 are expected at 150 % and 16 at 200 %.
        EXPECT_NEAR(form->findChild<THistoryWindow*>()->font().pointSizeF(), 8 * f, 0.01)
            << "the history window reads in the zoomed font";
    }
}

TEST_F(ZoomTest, CtrlKeysAndTheSettingsWindowZoomAtOnceAndAreRemembered) {
    QWidget* entry = Find<QWidget>("InputSec");
    QTest::keyClick(entry, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_TRUE(ZoomedTo(125));
    EXPECT_EQ(SavedZoom(), 125);
    EXPECT_EQ(Text("InputSec"), QStringLiteral("0")) << "a zoom key types nothing";
    QTest::keyClick(entry, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(ZoomedTo(100));
    // Compared exactly, without the one pixel allowed above: going up and back must leave no
    // rounding behind.
    EXPECT_EQ(Places(*form), design) << "100 % is the design again, to the pixel";
    // The first press went from 100 to 125. At that pace four presses reach 200, and the rest push
    // against the limit.
    for (int i = 0; i < 6; ++i) QTest::keyClick(entry, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_TRUE(ZoomedTo(200)) << "200 % at most";
    EXPECT_EQ(form->pos(), QPoint(194, 108));
    QTest::keyClick(entry, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(ZoomedTo(100));
    EXPECT_EQ(SavedZoom(), 100);
    EXPECT_EQ(Text("InputSec"), QStringLiteral("0"));

    QTest::keyClick(entry, Qt::Key_Comma, Qt::ControlModifier);
    auto* zoom = form->findChild<QSpinBox*>(QStringLiteral("Zoom"));
    ASSERT_NE(zoom, nullptr);
    // Setting the value is all the test does; no button confirms it, so the zoom has to follow the
    // spin box itself.
    zoom->setValue(150);
    EXPECT_TRUE(ZoomedTo(150));
    EXPECT_EQ(SavedZoom(), 150);
    // The key goes to the main window while the spin box found earlier is still held, so that same
    // box has to change.
    QTest::keyClick(entry, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom->value(), 125) << "the settings window shows what the keys chose";
}

TEST_F(ZoomTest, TheHelpListsTheZoomKeys) {
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_F1);
    auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    QStringList keys;
    for (const KeyHelpRow& row : HelpRows(*help)) keys << row.keys;
    for (const char* key : {"Ctrl+=", "Ctrl+-", "Ctrl+0"}) {
        // filter() matches parts of a string, so a row may list several keys together, but each
        // key has to appear in exactly one row.
        EXPECT_TRUE(keys.filter(QString::fromLatin1(key)).size() == 1)
            << key << " in " << keys.join(QStringLiteral(" | ")).toStdString();
    }
}

}  // namespace
