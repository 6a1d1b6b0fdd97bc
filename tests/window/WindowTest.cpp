/*
 * Checks the calculator window as it stands after opening and under simple use. The FormTest cases
 * look controls up by object name with Find, then compare captions, font, position, focus and
 * entry text with fixed expectations. The layout-direction case builds its own two forms, since it
 * has to change an application-wide setting between them. Input is simulated with key events and
 * button clicks, and the results are read back from the widgets.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <utility>
#include <vector>

#include "FormFixture.h"

namespace {

TEST_F(FormTest, ShowsEveryControlWithItsCaption) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("計算機"));
    // The trailing blanks belong to the captions, two ending in an ideographic space and two in
    // four ordinary ones. The comparison is exact, so trimming them in the form fails here.
    const std::pair<const char*, const char*> labels[] = {
        {"Label4", "請輸入算式　"},
        {"Label2", "狀態    "},
        {"Label1", "後序表示法    "},
        {"Label3", "運算值　"},
    };
    for (const auto& [name, caption] : labels) {
        EXPECT_EQ(Find<QLabel>(name)->text(), QString::fromUtf8(caption)) << name;
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"N0", "0"},     {"N1", "1"},        {"N2", "2"},
        {"N3", "3"},     {"N4", "4"},        {"N5", "5"},
        {"N6", "6"},     {"N7", "7"},        {"N8", "8"},
        {"N9", "9"},     {"NPoint", "."},    {"NPlus", "+"},
        {"NMinus", "-"}, {"NMultiply", "*"}, {"NDiv", "/"},
        {"NLog", "^"},   {"NCaculate", "="}, {"NClearAll", "C"},
        {"NLP", "("},    {"NRP", ")"},       {"NBackSpace", "BackSpace"},
    };
    for (const auto& [name, caption] : buttons) {
        QPushButton* button = Find<QPushButton>(name);
        EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << name;
        EXPECT_TRUE(button->isVisible()) << name;
    }
    // The table above has 21 rows, so a button added to the form without a row there fails this
    // count.
    EXPECT_EQ(form->findChildren<QPushButton*>().size(), 21);
    EXPECT_TRUE(Find<QGroupBox>("Func1")->isAncestorOf(Find<QPushButton>("NPoint")));
    EXPECT_TRUE(Find<QGroupBox>("Func2")->isAncestorOf(Find<QPushButton>("NBackSpace")));
}

// A family that is not installed costs a fallback search at every start and
// draws whatever the search finds; the window names one that is there.
TEST_F(FormTest, FontIsAnInstalledFamilyAtEightPoints) {
    const QFont font = form->font();
    EXPECT_TRUE(QFontDatabase::hasFamily(font.family())) << font.family().toStdString();
    // QFontInfo reports the font that matching really chose, so equal names mean no substitute was
    // taken.
    EXPECT_EQ(QFontInfo(font).family(), font.family());
    EXPECT_EQ(font.pointSize(), 8);
}

// Under -reverse (or a right-to-left language) the window keeps its left to
// right layout: every control where it is, and "(" drawn as "(", not ")".
TEST(ReverseLayout, TheWindowLooksAsItDoesLeftToRight) {
    // The form lives only inside the lambda, so each call builds and lays out a new one under the
    // direction then in force.
    const auto look = [] {
        TForm1 form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        std::vector<std::pair<QRect, QImage>> controls;
        for (const char* name : {"NLP", "NRP", "N1", "NBackSpace", "InputSec"}) {
            auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
            controls.emplace_back(control->geometry(), control->grab().toImage());
        }
        return controls;
    };
    const auto leftToRight = look();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto reversed = look();
    // Restored before the assertions: a failing ASSERT_EQ leaves the test at once, and the
    // direction would stay right to left for later tests in the process.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    ASSERT_EQ(reversed.size(), leftToRight.size());
    for (std::size_t i = 0; i < reversed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reversed[i].first, leftToRight[i].first);
        EXPECT_TRUE(reversed[i].second == leftToRight[i].second) << "drawn differently";
    }
}

TEST_F(FormTest, FieldsAreReadOnlyAndStartAsAtLaunch) {
    const std::pair<const char*, const char*> fields[] = {
        {"InputSec", "0"}, {"States", ""}, {"LOutput", ""}, {"ResultOutput", ""}};
    for (const auto& [name, text] : fields) {
        QLineEdit* field = Find<QLineEdit>(name);
        EXPECT_TRUE(field->isReadOnly()) << name;
        EXPECT_EQ(field->text(), QString::fromLatin1(text)) << name;
        // The text is compared before and after typing, so the second check shows that the keys
        // had no effect.
        QTest::keyClicks(field, "xyz");
        EXPECT_EQ(field->text(), QString::fromLatin1(text)) << name << " took typed text";
    }
}

TEST_F(FormTest, OpensAtItsStoredPlace) {
    // Not centred: the layout's place, 194, 108 on the screen.
    EXPECT_EQ(form->pos(), QPoint(194, 108));
}

TEST_F(FormTest, InputFieldHasTheFocusAtStart) {
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("InputSec"));
    EXPECT_FALSE(Find<QLineEdit>("InputSec")->hasSelectedText());
}

TEST_F(FormTest, TabWalksTheCycle) {
    // Focus starts in InputSec, so the list begins with the control after it and ends with
    // InputSec itself, closing the loop after 22 Tabs.
    const char* cycle[] = {"N1",     "N2",        "N3",         "N4",      "N5",        "N6",
                           "N7",     "N8",        "N9",         "N0",      "NPoint",    "NPlus",
                           "NMinus", "NMultiply", "NDiv",       "NLog",    "NCaculate", "NClearAll",
                           "NLP",    "NRP",       "NBackSpace", "InputSec"};
    for (const char* name : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops at the first wrong stop, since later Tabs start from wherever the focus is and
        // would fail too.
        ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>(name)) << "Tab should reach " << name;
    }
    EXPECT_FALSE(Find<QLineEdit>("InputSec")->hasSelectedText()) << "no select-all on focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("NBackSpace"));
}

TEST_F(FormTest, ClickingButtonsEditsTheEntry) {
    // In "- 5 + 0 0 7" one zero is dropped but the 7 still follows the other, giving "-5+07". In
    // "( C 5 )" the C discards the open parenthesis, so the closing one adds nothing. In "5 BS BS"
    // the entry falls back to "0" and stays there.
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 3 . 4 5", "123.45"}, {"( 0 . 5 ) * 2", "(0.5)*2"},
        {"- 5 + 0 0 7", "-5+07"},  {"1 + BS .", "1."},
        {"( C 5 )", "5"},          {"7 ^ 2 / 9 -", "7^2/9-"},
        {"5 BS BS", "0"},
    };
    for (const auto& [buttons, entry] : cases) {
        // The cases share one form, so the previous entry is cleared first.
        ClickButtons("C");
        ClickButtons(buttons);
        EXPECT_EQ(Text("InputSec"), QString::fromLatin1(entry)) << buttons;
    }
}

}  // namespace
