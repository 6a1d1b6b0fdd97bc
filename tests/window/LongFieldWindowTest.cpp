// The window's four fields as long-text fields: found by name as before, the
// caret at the end of the entry after every press, selections larger than
// the view copied whole, their menus, and what assistive technology reads.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "FormFixture.h"
#include "textfield/TextField.h"
#include "window/WindowTexts.h"

namespace {

// Drives the calculator's window with pastes, clicks, keys and menu events, then reads its fields
// back as text, as TextField state and through the accessibility interface. Most tests start with
// Paste, which sends a long expression to the entry field; a closing "=" in it also fills the
// other fields. The lengths follow from the repeat counts, so the expected sizes and results can
// be worked out by hand.
const char* const kFields[] = {"InputSec", "States", "LOutput", "ResultOutput"};

class LongFieldWindowTest : public FormTest {
protected:
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    // The items of the menu the field opens on a right click, as its texts.
    QStringList MenuOf(const char* name) {
        auto* field = Find<QWidget>(name);
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        // The menu is expected to be still open when sendEvent returns. A field that opened none
        // gives an empty list, which fails the comparison in the test.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return {};
        QStringList items;
        for (const QAction* action : menu->actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        // Closed so that the next call does not find this menu as the active popup.
        menu->close();
        return items;
    }
};

TEST_F(LongFieldWindowTest, EveryFieldIsALongTextFieldUnderItsName) {
    for (const char* name : kFields) {
        auto* field = Find<TextField>(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(field->isReadOnly()) << name;
    }
    // 50001 ones joined by 50000 plus signs: the result is 50001.
    Paste(QStringLiteral("1") + QStringLiteral("+1").repeated(50000) + QStringLiteral("="));
    for (const char* name : kFields) {
        EXPECT_TRUE(Find<TextField>(name)->displayText().isEmpty())
            << name << " hands the toolkit nothing to lay out";
    }
    EXPECT_EQ(Text("ResultOutput"), "50001");
}

TEST_F(LongFieldWindowTest, TheCaretIsAtTheEndOfTheEntryAfterEveryPress) {
    Paste(QStringLiteral("1") + QStringLiteral("+1").repeated(20000));
    auto* entry = Find<TextField>("InputSec");
    // Puts a selection near the start, so the first press has to drop it and bring the caret back
    // to the end.
    entry->setSelection(3, 100);
    for (const char* press : {"+", "(", "7", ".", "5", ")", "BS", "BS", "=", "*", "BS", "C", "9"}) {
        SCOPED_TRACE(press);
        ClickButtons(press);
        QApplication::processEvents();
        // Read anew in each round, since the presses lengthen, shorten and clear the entry.
        const qsizetype size = Text("InputSec").size();
        EXPECT_EQ(entry->cursorPosition(), size);
        EXPECT_FALSE(entry->hasSelectedText());
        EXPECT_EQ(entry->EndVisible(), size) << "the end is in view";
    }
    EXPECT_EQ(Text("InputSec"), "9");
}

TEST_F(LongFieldWindowTest, CtrlCCopiesASelectionLargerThanTheView) {
    // 30001 operands and 30000 operators give a postfix text of at least 60001 characters.
    Paste(QStringLiteral("1") + QStringLiteral("*1").repeated(30000) + QStringLiteral("="));
    auto* postfix = Find<TextField>("LOutput");
    QTest::mouseClick(postfix, Qt::LeftButton);
    QTest::keyClick(postfix, Qt::Key_Home);
    // Home and Right put the anchor at 1, so Shift+End selects all but the first character:
    // whole.mid(1).
    QTest::keyClick(postfix, Qt::Key_Right);
    QTest::keyClick(postfix, Qt::Key_End, Qt::ShiftModifier);
    const QString whole = Text("LOutput");
    ASSERT_GT(whole.size(), 60000);
    // The paste left its text here; once cleared, whatever is found afterwards comes from the
    // copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(postfix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), whole.mid(1)) << "not only the part in view";
    EXPECT_EQ(postfix->EndVisible(), whole.size()) << "Shift+End scrolled to the end";
}

TEST_F(LongFieldWindowTest, MenusHoldTheStandardItemsAndTheWindowsOwn) {
    // (Their keys are their shortcuts, not part of their text: TextFieldTest.)
    const QStringList standard = {QLineEdit::tr("&Copy"), QStringLiteral("-"),
                                  QLineEdit::tr("Select All")};
    const QStringList windows = {HistoryActionText(), StepsActionText(), SettingsActionText(),
                                 AlwaysOnTopActionText()};
    const QStringList helpAndAbout = {"-", "說明", "關於"};
    // The lists are compared in order. Only the entry field adds paste, undo and redo, and only
    // the result field adds its own copy item.
    EXPECT_EQ(MenuOf("InputSec"),
              standard + QStringList({"-", "貼上", "復原", "重做"}) + windows + helpAndAbout);
    EXPECT_EQ(MenuOf("States"), standard + QStringList({"-"}) + windows + helpAndAbout);
    EXPECT_EQ(MenuOf("LOutput"), standard + QStringList({"-"}) + windows + helpAndAbout);
    EXPECT_EQ(MenuOf("ResultOutput"),
              standard + QStringList({"-", "複製結果"}) + windows + helpAndAbout);
}

TEST_F(LongFieldWindowTest, AssistiveTechnologyReadsAMillionSymbolEntryInRanges) {
    const QString entry = QStringLiteral("1") + QStringLiteral("+1").repeated(500000);
    Paste(entry);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Find<QWidget>("InputSec"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name), "請輸入算式");
    QAccessibleTextInterface* text = field->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 1000001);
    QString read;
    // Sixteen ranges: the last one starts at 983040 and asks up to 1048576, past the 1000001
    // characters, so the field has to stop at its end.
    for (int from = 0; from < text->characterCount(); from += 65536) {
        read += text->text(from, from + 65536);
    }
    EXPECT_EQ(read, entry) << "read back whole, range by range";
    EXPECT_EQ(text->cursorPosition(), 1000001);
}

}  // namespace
