// Every one of the 21 buttons, by its name in the layout: clicked in a known
// state, and pressed by its key, it does what the entry rules and "=" say.
// The table is written from those rules, not from the window's own table of
// buttons, so a handler or a binding that enters the wrong symbol fails it.
#include <QKeyEvent>
#include <QPushButton>

#include "FormFixture.h"
#include "engine/EqualsCommand.h"

namespace {

struct Case {
    int line;
    const char* button;  // the objectName
    const char* before;  // captions clicked from the start state first
    int key;             // the Qt key that presses it, and its text below
    const char* keyText;
    const char* entry;
    // Only for "=": the status, postfix and result fields after it.
    const char* states = "";
    const char* postfix = "";
    const char* result = "";
};

const Case kCases[] = {
    // A digit replaces the lone start text "0".
    {__LINE__, "N1", "", Qt::Key_1, "1", "1"},
    {__LINE__, "N2", "", Qt::Key_2, "2", "2"},
    {__LINE__, "N3", "", Qt::Key_3, "3", "3"},
    {__LINE__, "N4", "", Qt::Key_4, "4", "4"},
    {__LINE__, "N5", "", Qt::Key_5, "5", "5"},
    {__LINE__, "N6", "", Qt::Key_6, "6", "6"},
    {__LINE__, "N7", "", Qt::Key_7, "7", "7"},
    {__LINE__, "N8", "", Qt::Key_8, "8", "8"},
    {__LINE__, "N9", "", Qt::Key_9, "9", "9"},
    // Behind a digit a "0" is appended.
    {__LINE__, "N0", "5", Qt::Key_0, "0", "50"},
    {__LINE__, "NPoint", "5", Qt::Key_Period, ".", "5."},
    {__LINE__, "NPlus", "5", Qt::Key_Plus, "+", "5+"},
    {__LINE__, "NMinus", "5", Qt::Key_Minus, "-", "5-"},
    {__LINE__, "NMultiply", "5", Qt::Key_Asterisk, "*", "5*"},
    {__LINE__, "NDiv", "5", Qt::Key_Slash, "/", "5/"},
    {__LINE__, "NLog", "5", Qt::Key_AsciiCircum, "^", "5^"},
    {__LINE__, "NLP", "5 +", Qt::Key_ParenLeft, "(", "5+("},
    {__LINE__, "NRP", "5 + ( 3", Qt::Key_ParenRight, ")", "5+(3)"},
    {__LINE__, "NClearAll", "5 + 3", Qt::Key_C, "C", "0"},
    {__LINE__, "NBackSpace", "5 + 3", Qt::Key_Backspace, "\b", "5+"},
    // "=" leaves the entry and fills the postfix and result fields, or only
    // the status field when the entry is incomplete.
    {__LINE__, "NCaculate", "( 1 + 2 ) * 3", Qt::Key_Equal, "=", "(1+2)*3", "", "1,2,+,,3,*,", "9"},
    {__LINE__, "NCaculate", "1 +", Qt::Key_Equal, "=", "1+", calc::IncompleteMessage, "", ""},
};

class ButtonTableTest : public FormTest {
protected:
    void ExpectFields(const Case& c) const {
        EXPECT_EQ(Text("InputSec").toStdString(), c.entry);
        EXPECT_EQ(Text("States").toStdString(), c.states);
        EXPECT_EQ(Text("LOutput").toStdString(), c.postfix);
        EXPECT_EQ(Text("ResultOutput").toStdString(), c.result);
    }
};

TEST_F(ButtonTableTest, EachButtonClickedDoesWhatTheRulesSay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        OpenFreshWindow();
        ClickButtons(c.before);
        auto* button = Find<QPushButton>(c.button);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ExpectFields(c);
    }
}

TEST_F(ButtonTableTest, EachButtonsKeyDoesTheSameInTheEntryField) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        OpenFreshWindow();
        ClickButtons(c.before);
        SendKey(Find<QWidget>("InputSec"), c.key, Qt::NoModifier, QString::fromLatin1(c.keyText));
        ExpectFields(c);
    }
}

TEST_F(ButtonTableTest, CoversEveryButtonOfTheWindow) {
    QStringList tested;
    for (const Case& c : kCases) tested << QString::fromLatin1(c.button);
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        EXPECT_TRUE(tested.contains(button->objectName())) << button->objectName().toStdString();
    }
    EXPECT_EQ(form->findChildren<QPushButton*>().size(), 21);
}

}  // namespace
