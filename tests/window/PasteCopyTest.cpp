/*
 * Drives the calculator through paste and copy: by keys from different focused widgets, by typed
 * full-width symbols and by the context menus. A test puts text on the clipboard, sends the key or
 * triggers the menu item, and reads the window's fields or the clipboard back. A pasted text is
 * entered by the same rules as typed symbols, and a final "=" calculates it. The clipboard is
 * shared by all steps, so tests set a known text before checking a copy.
 */
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

#include "FormFixture.h"

namespace {

const char* const kFocusHolders[] = {"InputSec", "N0", "NPlus", "LOutput"};

class PasteTest : public FormTest {
protected:
    // The four fields' texts, to show that a refused paste changed none.
    QStringList Fields() const {
        return {Text("InputSec"), Text("States"), Text("LOutput"), Text("ResultOutput")};
    }
    void CtrlV() const { SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier); }
};

// Runs eight times: four focused widgets, two key combinations. "C" empties the entry first, so a
// paste that did nothing cannot pass on the previous round's text.
TEST_F(PasteTest, FromEveryFocusHolderWithCtrlVAndShiftInsert) {
    for (const char* focus : kFocusHolders) {
        for (const bool shiftInsert : {false, true}) {
            SCOPED_TRACE(std::string(focus) + (shiftInsert ? " Shift+Insert" : " Ctrl+V"));
            ClickButtons("C");
            Find<QWidget>(focus)->setFocus();
            // The spaces, the tab and the line break must be dropped: what is left is (1+2)*3 and
            // a final "=".
            QApplication::clipboard()->setText(QStringLiteral(" (1 + 2)\t* 3\n= "));
            SendKey(Find<QWidget>(focus), shiftInsert ? Qt::Key_Insert : Qt::Key_V,
                    shiftInsert ? Qt::ShiftModifier : Qt::ControlModifier);
            EXPECT_EQ(Text("InputSec"), "(1+2)*3");
            EXPECT_EQ(Text("LOutput"), "1,2,+,,3,*,") << "the final = calculates";
            EXPECT_EQ(Text("ResultOutput"), "9");
        }
    }
}

TEST_F(PasteTest, WithoutAFinalEqualsItOnlyEnters) {
    QApplication::clipboard()->setText(QStringLiteral("007"));
    CtrlV();
    EXPECT_EQ(Text("InputSec"), "7") << "the leading zeros the rules ignore are allowed";
    ClickButtons("C");
    QApplication::clipboard()->setText(QStringLiteral("5+00"));
    CtrlV();
    // The second zero of "00" is dropped as it would be when typed. No "=" was pasted, so the
    // postfix stays empty.
    EXPECT_EQ(Text("InputSec"), "5+0");
    EXPECT_EQ(Text("LOutput"), "");
    QApplication::clipboard()->clear();
    CtrlV();
    EXPECT_EQ(Text("InputSec"), "5+0") << "a clipboard without text does nothing";
}

TEST_F(PasteTest, ARefusedPasteChangesNothingAndSaysWhereAndWhat) {
    // Positions count from 1 in the pasted text: in "1.2.3" the second point is character 4. "1=2"
    // is refused because "=" is accepted at the end but not in the middle.
    const std::pair<const char*, const char*> cases[] = {
        {"3e5", "第 2 個字元「e」"},
        {"1.2.3", "第 4 個字元「.」"},
        {"+(5)7", "第 5 個字元「7」"},
        {"1=2", "第 2 個字元「=」"},
    };
    // The 4 typed after "=" extends the last number, so the entry is 1+24. The "+ 1 =" at the end
    // then gives 26, which needs both the entry and its counters intact.
    ClickButtons("1 + 2 = 4");
    const QStringList before = Fields();
    for (const auto& [pasted, where] : cases) {
        SCOPED_TRACE(pasted);
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        // Has to be waiting before the paste, which opens the box while the key is handled.
        const auto seen = CloseNextBox(form.get());
        CtrlV();
        ASSERT_TRUE(seen->shown);
        EXPECT_TRUE(seen->text.contains(QString::fromUtf8(where))) << seen->text.toStdString();
        EXPECT_EQ(seen->icon, QMessageBox::Warning) << "a refusal warns; it is no failure";
        EXPECT_EQ(Fields(), before);
    }
    ClickButtons("+ 1 =");
    EXPECT_EQ(Text("ResultOutput"), "26") << "the counters were kept too";
}

TEST_F(PasteTest, FullWidthAndSignFormsTypedAndPasted) {
    for (const QString& key :
         {QStringLiteral("（"), QStringLiteral("８"), QStringLiteral("÷"), QStringLiteral("２"),
          QStringLiteral("）"), QStringLiteral("×"), QStringLiteral("３"), QStringLiteral("−"),
          QStringLiteral("．"), QStringLiteral("５"), QStringLiteral("＝")}) {
        // Key_unknown leaves the event's text as the one thing that identifies the symbol.
        SendKey(Find<QWidget>("InputSec"), Qt::Key_unknown, Qt::NoModifier, key);
    }
    // (8/2)*3 is 12, and 12 - .5 gives the 11.5 below.
    EXPECT_EQ(Text("InputSec"), "(8/2)*3-.5");
    EXPECT_EQ(Text("ResultOutput"), Shown("11.5"));

    ClickButtons("C");
    QApplication::clipboard()->setText(QStringLiteral("（１＋２）×３＝"));
    CtrlV();
    EXPECT_EQ(Text("InputSec"), "(1+2)*3");
    EXPECT_EQ(Text("ResultOutput"), "9");
}

TEST_F(PasteTest, CtrlCCopiesTheSelectionOrElseTheResult) {
    ClickButtons("1 2 * 3 =");
    // A marker: if a copy did nothing, "old" would still be there.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    auto* postfix = Find<QLineEdit>("LOutput");
    postfix->setFocus();
    // The postfix begins with the number 12, so two characters from position 0 select "12", which
    // cannot be confused with the result 36.
    postfix->setSelection(0, 2);
    SendKey(postfix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "12") << "a selection is copied";
    postfix->deselect();
    SendKey(postfix, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "36") << "no selection: the result";
    QApplication::clipboard()->setText(QStringLiteral("old"));
    Find<QWidget>("N7")->setFocus();
    SendKey(Find<QWidget>("N7"), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "36") << "the platform's other copy key";
    EXPECT_EQ(Text("InputSec"), "12*3") << "Ctrl+C does not clear";
}

// Opens a field's context menu and triggers the item with `caption`.
bool TriggerMenuItem(QLineEdit* field, const QString& caption) {
    // Returns false when no menu opens or no item has exactly this caption. Both ways out after
    // the menu has opened close it, so no popup is left to take the next event.
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return false;
    for (QAction* action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            menu->close();
            return true;
        }
    }
    menu->close();
    return false;
}

TEST_F(PasteTest, ContextMenusPasteAndCopyTheResult) {
    QApplication::clipboard()->setText(QStringLiteral("6/4="));
    // The "=" in the clipboard text calculates 6/4, so the menu's paste ends with a result just as
    // Ctrl+V does.
    ASSERT_TRUE(TriggerMenuItem(Find<QLineEdit>("InputSec"), QStringLiteral("貼上")));
    const QString result = Shown("1.5");
    EXPECT_EQ(Text("ResultOutput"), result);
    QApplication::clipboard()->setText(QStringLiteral("old"));
    ASSERT_TRUE(TriggerMenuItem(Find<QLineEdit>("ResultOutput"), QStringLiteral("複製結果")));
    EXPECT_EQ(QApplication::clipboard()->text(), result);
}

}  // namespace
