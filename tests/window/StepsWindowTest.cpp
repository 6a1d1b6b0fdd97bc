/*
 * Drives the calculator form with button clicks and key presses, then checks the window that shows
 * how the last "=" was worked out. A test usually enters a calculation, opens the window with F2
 * and reads the cells from the models behind its two tables: one for the conversion to postfix,
 * one for the evaluation. The window and its tables are looked up by object name under the form at
 * each use, so no pointer to them is kept between steps. The tests also cover following later
 * calculations, copying, locale, keyboard and screen reader use, staying on top and the menu
 * entries.
 */
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTableWidget>

#include "FormFixture.h"
#include "window/HelpWindow.h"
#include "window/WindowTexts.h"

namespace {

class StepsTest : public FormTest {
protected:
    // Null until the window has been created. The tests still call it after closing the window, so
    // closing must leave the object findable under the form.
    QWidget* StepsWindow() const {
        return form->findChild<QWidget*>(QStringLiteral("StepsWindow"));
    }
    // Callers use the result unchecked, so the window must have been opened once before a table is
    // asked for.
    QTableView* Table(const char* name) const {
        QWidget* window = StepsWindow();
        return window ? window->findChild<QTableView*>(QString::fromLatin1(name)) : nullptr;
    }

    static void WaitUntilActive(QWidget* window) {
        // A fatal assertion in a helper returns from that helper alone; the calling test runs on.
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    }

    // F2 as the keyboard sends it, shortcuts and all, to `focus`.
    void PressF2(const char* focus) const {
        // An earlier step may have left the steps window active. The form has to be active again
        // before one of its widgets can take the focus and F2 counts as its shortcut.
        form->activateWindow();
        WaitUntilActive(form.get());
        Find<QWidget>(focus)->setFocus();
        QTest::keyClick(Find<QWidget>(focus), Qt::Key_F2);
        ASSERT_NE(StepsWindow(), nullptr);
        WaitUntilActive(StepsWindow());
    }

    static QStringList Row(const QTableView* table, int row) {
        QStringList cells;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            cells << table->model()->index(row, column).data().toString();
        }
        return cells;
    }
    // Needs at least one row: with none, the index is -1 and the cells read as empty strings.
    static QStringList LastRow(const QTableView* table) {
        return Row(table, table->model()->rowCount() - 1);
    }
};

TEST_F(StepsTest, F2FromAnywhereOpensBesideCtrlWAndEscapeClose) {
    // Against the left edge there is room on the right, which the position check further down
    // depends on.
    form->move(0, 100);
    ClickButtons("( 1 + 2 ) * 3 =");
    for (const char* focus : {"InputSec", "N7", "NCaculate", "LOutput"}) {
        SCOPED_TRACE(focus);
        PressF2(focus);
        EXPECT_TRUE(StepsWindow()->isVisible());
        EXPECT_EQ(StepsWindow()->windowTitle(), QStringLiteral("運算步驟"));
        EXPECT_EQ(QApplication::focusWidget(), Table("ConversionTable"));
        QTest::keyClick(Table("ConversionTable"), Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(StepsWindow()->isVisible()) << "Ctrl+W closes";
    }
    PressF2("InputSec");
    // right() is the last pixel column inside the frame, so strictly greater means no overlap.
    EXPECT_GT(StepsWindow()->x(), form->frameGeometry().right()) << "beside the calculator";
    EXPECT_FALSE(StepsWindow()->isModal());
    // Sent from the second table, while Ctrl+W went to the first: the keys must work from either.
    QTest::keyClick(Table("EvaluationTable"), Qt::Key_Escape);
    EXPECT_FALSE(StepsWindow()->isVisible()) << "Escape closes";
}

TEST_F(StepsTest, ShowsTheLastEqualsAndFollowsLaterOnesWhileOpen) {
    // The stacks as a decimal point writes them, whatever the machine's locale.
    LocaleScope point("C");
    PressF2("InputSec");
    EXPECT_TRUE(StepsWindow()->findChild<QLabel*>(QStringLiteral("StepsNotice"))->isVisible())
        << "before any \"=\" it says why it is empty";
    EXPECT_EQ(Table("ConversionTable")->model()->rowCount(), 0);
    StepsWindow()->close();

    // The eight keys up to "=" give one row each, and the trailing "+" must not add a ninth.
    ClickButtons("( 1 + 2 ) * 3 = +");
    PressF2("InputSec");
    EXPECT_FALSE(StepsWindow()->findChild<QLabel*>(QStringLiteral("StepsNotice"))->isVisible());
    // The entry typed on after "=" is not what "=" calculated.
    EXPECT_EQ(Table("ConversionTable")->model()->rowCount(), 8);
    EXPECT_EQ(LastRow(Table("ConversionTable")).last(), Text("LOutput"));
    EXPECT_EQ(LastRow(Table("EvaluationTable")), (QStringList{"結果", "9", "9"}));
    EXPECT_EQ(LastRow(Table("EvaluationTable"))[1], Text("ResultOutput"));

    // Open, it follows each "=", the incomplete one aside.
    ClickButtons("4 =");
    // The entry carries on from the earlier one: ( 1 + 2 ) * 3 + 4 = is ten rows ending in 13.
    // Starting afresh from 9 would give four.
    EXPECT_EQ(Table("ConversionTable")->model()->rowCount(), 10);
    EXPECT_EQ(LastRow(Table("ConversionTable")).last(), Text("LOutput"));
    EXPECT_EQ(LastRow(Table("EvaluationTable"))[1], QStringLiteral("13"));
    ClickButtons("+ =");
    EXPECT_EQ(LastRow(Table("EvaluationTable"))[1], QStringLiteral("13"));
    // A failed "=" ends at its operator, in the words of its box.
    ClickButtons("C 1 / 0");
    // Set up before the click, because the box appears while "=" is being handled.
    auto seen = CloseNextBox(form.get());
    ClickButtons("=");
    ASSERT_TRUE(seen->shown);
    // The operands stay on the stack, since the division never replaced them with a result.
    EXPECT_EQ(LastRow(Table("EvaluationTable")),
              (QStringList{"/", "1 / 0：" + seen->text, "1, 0"}));
    EXPECT_EQ(LastRow(Table("ConversionTable")).last(), QStringLiteral("1,0,/,"));
    // Closed, it lets its steps go; opened again, it shows the last "=".
    StepsWindow()->close();
    EXPECT_EQ(Table("ConversionTable")->model()->rowCount(), 0);
    // Calculated while the window is closed, so the steps must be fetched when it opens.
    ClickButtons("C 5 + 3 =");
    PressF2("InputSec");
    EXPECT_EQ(LastRow(Table("ConversionTable")).last(), QStringLiteral("5,3,+,"));
}

TEST_F(StepsTest, CopyTakesBothTablesAsTabSeparatedText) {
    // The stacks as a decimal point writes them, whatever the machine's locale.
    LocaleScope point("C");
    ClickButtons("5 + 3 =");
    PressF2("InputSec");
    const QString expected = QStringLiteral(
        "轉換\n"
        "讀入\t動作\t運算子堆疊\t輸出\n"
        "5\t寫到輸出\t\t5\n"
        "+\t放入運算子堆疊\t+\t5,\n"
        "3\t寫到輸出\t+\t5,3\n"
        "=\t取出「+」寫到輸出\t\t5,3,+,\n"
        "\n"
        "計算\n"
        "欄位\t運算\t數值堆疊\n"
        "5\t放入數值堆疊\t5\n"
        "3\t放入數值堆疊\t5, 3\n"
        "+\t5 + 3 = 8\t8\n"
        "結果\t8\t8\n");
    // Cleared before each copy, so that neither check can pass on text left from before.
    QApplication::clipboard()->clear();
    QTest::keyClick(Table("ConversionTable"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected) << "Ctrl+C";
    QApplication::clipboard()->clear();
    QTest::mouseClick(StepsWindow()->findChild<QPushButton*>(QStringLiteral("CopyButton")),
                      Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), expected) << "複製";
}

TEST_F(StepsTest, ValuesUseTheLocalesSeparatorAndNotTheResultSettings) {
    LocaleScope comma("de_DE");
    // Entered with a point even under a comma locale. The minus sign turns into 0 1 - and a
    // multiplication, so the postfix is 0 1 - 1.5 * 2 *: row 1 pushes the 1, row 3 the 1.5, and
    // row 4 gives -1,5. Stack values are parted by "; " here, as ", " would blur with the decimal
    // comma, while the first column keeps 1.5 as entered.
    ClickButtons("( - 1 . 5 ) * 2 =");
    PressF2("InputSec");
    const QTableView* evaluation = Table("EvaluationTable");
    EXPECT_EQ(Row(evaluation, 1), (QStringList{"1", "放入數值堆疊", "0; 1"}));
    EXPECT_EQ(Row(evaluation, 3), (QStringList{"1.5", "放入數值堆疊", "-1; 1,5"}));
    EXPECT_EQ(Row(evaluation, 4), (QStringList{"*", "-1 * 1,5 = -1,5", "-1,5"}));
    EXPECT_EQ(LastRow(evaluation), (QStringList{"結果", "-3", "-3"}));
}

TEST_F(StepsTest, KeyboardOnlyWithAScreenReaderNameOnEveryControlAndCell) {
    ClickButtons("5 + 3 =");
    PressF2("InputSec");
    // The rows are 0 to 3 and the last is current on opening, so one Up lands on 2.
    QTest::keyClick(Table("ConversionTable"), Qt::Key_Up);
    EXPECT_EQ(Table("ConversionTable")->currentIndex().row(), 2) << "arrows move from the last row";
    QStringList reached;
    QWidget* focus = Table("ConversionTable");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(focus->accessibleName().isEmpty()) << focus->objectName().toStdString();
        reached << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    }
    EXPECT_EQ(reached,
              (QStringList{"ConversionTable", "EvaluationTable", "CopyButton", "CloseButton"}));
    EXPECT_EQ(focus, Table("ConversionTable")) << "and round again";

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table("EvaluationTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("計算"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    // Three steps, 5, 3 and +, and the result row; headers are not counted.
    ASSERT_EQ(cells->rowCount(), 4);
    EXPECT_EQ(cells->cellAt(2, 1)->text(QAccessible::Name), QStringLiteral("5 + 3 = 8"));
    EXPECT_EQ(cells->columnDescription(2), QStringLiteral("數值堆疊"));
}

TEST_F(StepsTest, StaysOnTopWithTheCalculator) {
    QAction* onTop = form->findChild<QAction*>(QStringLiteral("AlwaysOnTopAction"));
    ASSERT_NE(onTop, nullptr);
    // Switched on before the window exists, so it has to pick the state up when it opens; the
    // later triggers test a change while it is open.
    onTop->trigger();
    PressF2("InputSec");
    EXPECT_TRUE(StepsWindow()->windowFlags() & Qt::WindowStaysOnTopHint) << "opened on top";
    onTop->trigger();
    EXPECT_FALSE(StepsWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_NE(StepsWindow()->windowHandle(), nullptr);
    // The widget and its native window hold separate flags, and the native ones decide the
    // stacking.
    EXPECT_FALSE(StepsWindow()->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    onTop->trigger();
    EXPECT_TRUE(StepsWindow()->windowHandle()->flags() & Qt::WindowStaysOnTopHint) << "and again";
    // The fourth trigger, which leaves the setting off again.
    onTop->trigger();
}

// A copy whose text would be gigabytes says so and leaves the clipboard.
TEST_F(StepsTest, CopyRefusesStepsTooLongToCopy) {
    // "(1+(1+…1)+1)+1": 20000 "(" deep, each after an operator, each ")"
    // after a digit, as the entry rules allow them.
    const QString deep = QStringLiteral("(1+").repeated(20000) + QStringLiteral("1") +
                         QStringLiteral(")+1").repeated(20000) + QStringLiteral("=");
    // Pasted, as it is 120002 characters long. Its closing "=" calculates at once: 20000 ones on
    // either side of the middle one make 40001. Each row of steps repeats its stacks in full, so
    // the copied text grows with the square of the depth.
    QApplication::clipboard()->setText(deep);
    auto refused = CloseNextBox(form.get());
    SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(refused->shown) << refused->text.toStdString();
    ASSERT_EQ(Text("ResultOutput"), QStringLiteral("40001"));
    PressF2("InputSec");
    // Replaces the pasted expression with a marker that a refused copy must leave in place.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    auto seen = CloseNextBox(form.get());
    QTest::keyClick(Table("ConversionTable"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(seen->shown);
    EXPECT_TRUE(seen->text.startsWith(QStringLiteral("運算步驟太長"))) << seen->text.toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(StepsTest, TheFieldsMenusOpenItAndTheHelpListsF2) {
    for (const char* field : {"InputSec", "States", "LOutput", "ResultOutput"}) {
        SCOPED_TRACE(field);
        // Closed first, so that a visible window can only come from this field's menu; on the
        // first pass there may be none.
        if (StepsWindow() != nullptr) StepsWindow()->close();
        ASSERT_TRUE(ChooseFromMenu(field, QStringLiteral("運算步驟…")));
        ASSERT_NE(StepsWindow(), nullptr);
        EXPECT_TRUE(StepsWindow()->isVisible());
    }
    StepsWindow()->close();
    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    bool listed = false;
    for (const KeyHelpRow& row : HelpRows(*help)) {
        // Keys and description must match in the same row, and |= keeps a match when later rows
        // differ.
        listed |= row.keys == QStringLiteral("F2") && row.action == StepsHelpText();
    }
    EXPECT_TRUE(listed);
}

}  // namespace
