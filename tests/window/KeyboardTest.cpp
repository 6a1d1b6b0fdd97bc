/*
 * Checks how keys, double clicks and focus changes reach the calculator's buttons, and what names
 * its controls give to assistive software. Most keys are sent to the focused widget, so a test
 * sets the focus, or clicks a button to move it, before it types. Results are read from the text
 * fields or from a PressCounter, which listens to the buttons' clicked signals and so also notices
 * a press that leaves the text unchanged.
 */
#include <QAccessible>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <cctype>
#include <map>

#include "FormFixture.h"

namespace {

// Counts presses of every button while it lives.
class PressCounter {
public:
    // Counting starts here, so presses made earlier in a test are left out. The form must outlive
    // the counter, which keeps plain pointers to its buttons.
    explicit PressCounter(const TForm1& form) {
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            spies_.emplace_back(button,
                                std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
    }
    // "N3" when exactly N3 was pressed once, "" when nothing was, else a list.
    std::string Pressed() const {
        // Names are grouped by button in the order the form lists them, not in the order of the
        // presses. Two presses of N4 give "N4 N4".
        std::string pressed;
        for (const auto& [button, spy] : spies_) {
            for (qsizetype i = 0; i < spy->count(); ++i) {
                pressed += (pressed.empty() ? "" : " ") + button->objectName().toStdString();
            }
        }
        return pressed;
    }

private:
    // The spies are held by pointer because a QSignalSpy is a QObject and can be neither copied
    // nor moved when the vector grows.
    std::vector<std::pair<QPushButton*, std::unique_ptr<QSignalSpy>>> spies_;
};

// Asks for the focused widget anew for each character, as a key may move the focus. Characters
// outside Latin-1 cannot be sent this way, because toLatin1() turns them into 0.
void Type(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
}

TEST_F(FormTest, TypingWorksTheButtons) {
    Type("1+2=");
    EXPECT_EQ(Text("LOutput"), "1,2,+,");
    EXPECT_EQ(Text("ResultOutput"), "3");
    Type("c");
    EXPECT_EQ(Text("InputSec"), "0");
    Type("(1+2)*3=");
    EXPECT_EQ(Text("ResultOutput"), "9");
    // The = calculated but is not part of the entry, so Backspace takes the 3 before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(Text("InputSec"), "(1+2)*");
}

// A click moves the focus to the button, and the next character is sent there. The button must
// pass it on: 5 typed, 0 clicked and 8 typed make 508.
TEST_F(FormTest, TypingGoesOnAfterAClickOnAnyButton) {
    Type("5");
    ClickButtons("0");
    Type("8");
    EXPECT_EQ(Text("InputSec"), "508");
    ClickButtons("C 7");  // every button routes keys, not only "0"
    Type("8");
    EXPECT_EQ(Text("InputSec"), "78");
}

TEST_F(FormTest, EnterAndSpacePressTheFocusedButtonOnly) {
    // The click leaves the focus on N7, so each of the three keys below adds one more 7.
    ClickButtons("7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Text("InputSec"), "77");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(Text("InputSec"), "777");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Text("InputSec"), "7777");

    // With the focus in the entry, Return and Space must press nothing, not even the equals
    // button. The counter is made after the sevens above so that it starts from zero.
    Find<QWidget>("InputSec")->setFocus();
    const PressCounter counter(*form);
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Return);
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Space);
    EXPECT_EQ(counter.Pressed(), "");
    EXPECT_EQ(Text("InputSec"), "7777");
}

TEST_F(FormTest, DoubleClickPressesTwice) {
    const PressCounter counter(*form);
    // What the platform delivers for a double click: the second press comes
    // as a double-click event.
    QWidget* button = Find<QWidget>("N4");
    const QPointF at = button->rect().center();
    // The third event takes the place of a second press. A button that ignored it would end with
    // one 4 instead of two.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The two button arguments differ on a release: the left button caused the event, but none
        // is held down any more.
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    EXPECT_EQ(counter.Pressed(), "N4 N4");
    EXPECT_EQ(Text("InputSec"), "44");
}

// Every character, typed with the focus on each kind of control, presses
// exactly its table button once, or (for the rest) nothing at all.
TEST(KeyRouting, EachCharacterPressesItsButtonExactlyOnce) {
    // Keyed by the character typed. Both cases of C clear, and any character missing here is
    // expected to press nothing.
    std::map<char, std::string> table = {
        {'\b', "NBackSpace"}, {'(', "NLP"},    {')', "NRP"},       {'*', "NMultiply"},
        {'+', "NPlus"},       {'-', "NMinus"}, {'.', "NPoint"},    {'/', "NDiv"},
        {'0', "N0"},          {'1', "N1"},     {'2', "N2"},        {'3', "N3"},
        {'4', "N4"},          {'5', "N5"},     {'6', "N6"},        {'7', "N7"},
        {'8', "N8"},          {'9', "N9"},     {'=', "NCaculate"}, {'C', "NClearAll"},
        {'c', "NClearAll"},   {'^', "NLog"},
    };
    // The locale's decimal separator ("," under de_DE) is the point too.
    if (QLocale().decimalPoint() == QLatin1String(",")) table[','] = "NPoint";
    // Ctrl+V (code 22) pastes; with nothing to paste it presses nothing.
    QApplication::clipboard()->clear();
    for (const char* focus : {"InputSec", "N0", "NPlus", "LOutput"}) {
        // All of ASCII but the three focus keys: 125 characters for each of the four focus
        // widgets.
        for (int code = 0; code < 128; ++code) {
            if (code == '\t' || code == ' ' || code == '\r') continue;  // focus keys, tested above
            SCOPED_TRACE(std::string("focus ") + focus + ", character " + std::to_string(code));
            // A new form for each character, so that what one press leaves behind, such as a point
            // already entered, cannot influence the next.
            TForm1 form;
            form.show();
            QWidget* target = form.findChild<QWidget*>(focus);
            target->setFocus();
            const PressCounter counter(form);
            const auto c = static_cast<char>(code);
            // Built from a single QChar, so code 0 gives a string of one null character and not an
            // empty string.
            const QString text(QChar(static_cast<char16_t>(code)));
            // Backspace is code 8 and has to be caught before the control branch, which would send
            // it as Ctrl+H. There, code 22 becomes Key_A + 21, which is Ctrl+V.
            if (code == '\b') {
                SendKey(target, Qt::Key_Backspace, Qt::NoModifier, text);
            } else if (code == 0x7F) {
                SendKey(target, Qt::Key_Delete, Qt::NoModifier, text);
            } else if (code < 0x20) {
                // Control characters arrive as Ctrl + a key (Ctrl+C is 3).
                SendKey(target, code == 0 ? Qt::Key_At : Qt::Key_A + code - 1, Qt::ControlModifier,
                        text);
            } else {
                // Qt's codes for printable keys are their upper-case ASCII codes.
                SendKey(target, std::toupper(code), Qt::NoModifier, text);
            }
            const auto found = table.find(c);
            // Compares the full list of presses, so a double press or an additional button fails
            // as well as a missing one.
            EXPECT_EQ(counter.Pressed(), found == table.end() ? "" : found->second);
        }
    }
}

TEST_F(FormTest, ModifiedAndForeignCharactersPressNothing) {
    QWidget* entry = Find<QWidget>("InputSec");
    // One counter runs through all six keys below, so a press by any of them shows in the check
    // after them.
    const PressCounter counter(*form);
    SendKey(entry, Qt::Key_5, Qt::AltModifier, "5");
    // The event carries the text "+" and still must not press NPlus: the modifier decides, not the
    // text alone.
    SendKey(entry, Qt::Key_Plus, Qt::ControlModifier, "+");
    SendKey(entry, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    SendKey(entry, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
    // The full-width C and comma look like characters from the table but are different code
    // points.
    SendKey(entry, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Ｃ"));
    SendKey(entry, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("，"));
    EXPECT_EQ(counter.Pressed(), "");
    // The keypad modifier is the exception among modifiers. This press also proves that the
    // counter was listening all along.
    SendKey(entry, Qt::Key_5, Qt::KeypadModifier, "5");
    EXPECT_EQ(counter.Pressed(), "N5") << "the keypad's digits count";
}

TEST_F(FormTest, CtrlCInAFieldCopiesInsteadOfClearing) {
    Type("1+2=");
    auto* postfix = Find<QLineEdit>("LOutput");
    QTest::mouseClick(postfix, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), postfix) << "a field can be clicked into";
    postfix->selectAll();
    QTest::keyClick(postfix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1,2,+,");
    // Had the key been taken for a typed c, the entry would be cleared to "0".
    EXPECT_EQ(Text("InputSec"), "1+2");
}

// Arrows go to the neighbour in that direction within the same group box. Where `from` and `to`
// are the same there is no neighbour, and the focus stays instead of wrapping or entering the next
// box.
TEST_F(FormTest, ArrowsMoveAmongTheButtonsOfOneGroupBox) {
    struct Step {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    const Step steps[] = {
        {"N5", Qt::Key_Up, "N2"},
        {"N5", Qt::Key_Down, "N8"},
        {"N5", Qt::Key_Left, "N4"},
        {"N5", Qt::Key_Right, "N6"},
        {"N8", Qt::Key_Down, "N0"},
        {"N3", Qt::Key_Right, "N3"},
        {"NPoint", Qt::Key_Right, "NPoint"},
        {"NMinus", Qt::Key_Up, "NBackSpace"},
        {"NMinus", Qt::Key_Right, "NPlus"},
        {"NMultiply", Qt::Key_Left, "NMultiply"},
        {"NCaculate", Qt::Key_Up, "NPlus"},
        {"NLP", Qt::Key_Right, "NRP"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.from) + " -> " + step.to);
        // Each step sets its own start, so a wrong move in one does not carry over into the next.
        Find<QWidget>(step.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), step.to);
    }
    // Outside the button groups the arrows belong to the field and must not move the focus away.
    Find<QWidget>("InputSec")->setFocus();
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("InputSec"));
    }
}

TEST_F(FormTest, ControlsHaveNamesAScreenReaderAnnounces) {
    // Buttons whose caption is a symbol are expected to speak a word, while a digit is spoken as
    // it stands.
    const std::pair<const char*, const char*> names[] = {
        {"InputSec", "請輸入算式"},
        {"States", "狀態"},
        {"LOutput", "後序表示法"},
        {"ResultOutput", "運算值"},
        {"N7", "7"},
        {"NLP", "左括號"},
        {"NRP", "右括號"},
        {"NBackSpace", "退格"},
        {"NCaculate", "等於"},
    };
    for (const auto& [name, spoken] : names) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(spoken)) << name;
    }
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // accessibleName() is empty unless it has been set, so a button that relies on its caption
        // alone fails here.
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    // The labels' numbers do not follow the fields: Label4 belongs to the entry and Label1 to the
    // postfix field. The first pair spells out its type for the others in the list.
    for (const auto& [label, field] : {std::pair{"Label4", "InputSec"},
                                       {"Label2", "States"},
                                       {"Label1", "LOutput"},
                                       {"Label3", "ResultOutput"}}) {
        EXPECT_EQ(Find<QLabel>(label)->buddy(), Find<QWidget>(field)) << label;
    }
}

}  // namespace
