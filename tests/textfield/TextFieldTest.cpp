// The long-text field on its own: what it shows, scrolls, selects, copies,
// offers in its menu and tells assistive technology.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "textfield/TextField.h"

namespace {

// "1+1+...+1" of `symbols` symbols.
QString Ones(qsizetype symbols) {
    // Growing by two from one symbol gives an odd length: Ones(5) is "1+1+1", while an even count
    // such as 4 yields three symbols. The tests pass odd counts so that the size is exactly the
    // number asked for, with "1" at even offsets and "+" at odd ones, which the checks by offset
    // rely on.
    QString text = QStringLiteral("1");
    while (text.size() + 2 <= symbols) text += QStringLiteral("+1");
    return text;
}

// "1+2+3+...+n": no stretch of it repeats nearby, so a view of the wrong
// characters cannot look like the right ones.
QString Counting(int n) {
    QString text = QStringLiteral("1");
    for (int i = 2; i <= n; ++i) text += QStringLiteral("+%1").arg(i);
    return text;
}

// The field's font, and the same with full hinting, which lays glyphs out at
// whole pixels (as Windows' fonts are), where a character can start exactly
// on the view's last pixel column.
QList<QFont> FontsOf(const QWidget& widget) {
    QFont wholePixels = widget.font();
    // Set on a copy, so the first entry of the returned list keeps the widget's own preference.
    wholePixels.setHintingPreference(QFont::PreferFullHinting);
    return {widget.font(), wholePixels};
}

// A shown read-only field of the calculator's size.
class TextFieldTest : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(300, 40);
        // The window owns the field as its child and deletes it, so the fixture keeps a plain
        // pointer and must not delete it itself.
        field = new TextField(window.get());
        field->setGeometry(0, 16, 281, 21);
        field->setReadOnly(true);
        window->show();
        // A fatal failure here keeps the test body from running, so no test measures a view that
        // was never shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Show(const QString& text) const {
        field->setText(text);
        // Lets pending events run before a test reads the scroll position or paints.
        QApplication::processEvents();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(field, key, modifiers);
    }

    // Everything `widget` shows, its frame included, while it has the focus
    // and characters 1 to 5 of its text are selected, or none when `selected`
    // is false.
    static QImage Rendered(QLineEdit& widget, bool selected) {
        // One widget at a time holds the focus and the style may draw a focused frame differently,
        // so each widget takes the focus just before its own picture.
        widget.setFocus();
        // A selection longer than the text stops at its end: in "-0.5" the five characters asked
        // for come down to the three behind the "-". An empty text has nothing to select.
        if (selected) widget.setSelection(1, 5);
        QApplication::processEvents();
        QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
        // At a ratio of 2 the 281 by 21 field covers the whole 562 by 42 pixel image. This has to
        // be set before render(), or the field would fill just a quarter of it.
        image.setDevicePixelRatio(2);
        // A new QImage holds uninitialised memory, so a pixel the widget leaves unpainted would
        // otherwise differ from picture to picture.
        image.fill(Qt::white);
        widget.render(&image);
        // The selection must not carry over into the next picture of the same widget.
        widget.deselect();
        return image;
    }

    std::unique_ptr<QWidget> window;
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, TheLineEditUnderneathLaysOutNothing) {
    Show(Ones(1000001));
    EXPECT_EQ(field->text().size(), 1000001) << "the whole text is kept";
    EXPECT_TRUE(field->displayText().isEmpty()) << "and nothing of it goes to the toolkit's layout";
    // A QLineEdit stops at 32767 characters by default, far short of the million symbols used
    // here.
    EXPECT_EQ(field->maxLength(), INT_MAX);
}

TEST_F(TextFieldTest, LooksLikeAFocusedReadOnlyLineEditAtTwiceTheResolution) {
    QLineEdit reference(window.get());
    reference.setGeometry(0, 0, 281, 21);
    reference.setReadOnly(true);
    reference.show();
    // Texts that fit: a scrolled view starts at a character, not at the
    // fraction of a pixel where a whole laid-out line would have put it.
    for (const QString& text : {QString(), QStringLiteral("1,2,+,,3,*,"), QStringLiteral("-0.5")}) {
        SCOPED_TRACE(text.left(20).toStdString());
        reference.setText(text);
        Show(text);
        for (const bool selected : {false, true}) {
            EXPECT_EQ(Rendered(*field, selected), Rendered(reference, selected)) << selected;
        }
    }
}

TEST_F(TextFieldTest, TheViewFollowsTheEnd) {
    for (const qsizetype symbols : {1, 401, 1001, 1000001}) {
        SCOPED_TRACE(symbols);
        Show(Ones(symbols));
        EXPECT_EQ(field->cursorPosition(), symbols);
        EXPECT_EQ(field->EndVisible(), symbols) << "the end is in view";
        // Compares two truths: the text of 1 symbol must start at 0, and the three long ones must
        // not.
        EXPECT_EQ(field->FirstVisible() == 0, symbols < 30) << "a short text starts at the left";
        // Starting at the text's own size replaces nothing, so this appends two symbols.
        field->ReplaceTail(symbols, QStringLiteral("+2"));
        QApplication::processEvents();
        EXPECT_EQ(field->EndVisible(), symbols + 2) << "and stays in view as symbols are added";
        // For 401 symbols the view must start beyond 301, so it shows the last stretch and not the
        // whole text; for a single symbol any start from 0 passes.
        EXPECT_GT(field->FirstVisible(), symbols < 30 ? -1 : symbols - 100);
    }
}

// What a view scrolled into a long text paints are the characters in view:
// the same pixels as a field that holds only those characters.
TEST_F(TextFieldTest, AScrolledViewPaintsTheCharactersInView) {
    // This makes 108893 characters: 88894 digits and 19999 plus signs.
    const QString text = Counting(20000);
    Show(text);
    TextField run(window.get());
    run.setGeometry(0, 0, field->width(), field->height());
    run.setReadOnly(true);
    run.show();
    // The views start at 1, 54447 and 108693. The braces around 1 give the list a single element
    // type, which a range-for over a braced list needs.
    for (const qsizetype from : {qsizetype{1}, text.size() / 2 + 1, text.size() - 200}) {
        SCOPED_TRACE(from);
        // Coming back from the end, the view starts at the cursor, at the
        // left edge, as the run's does at its start.
        field->end(false);
        field->setCursorPosition(static_cast<int>(from));
        QApplication::processEvents();
        ASSERT_EQ(field->FirstVisible(), from);
        const qsizetype end = field->EndVisible();
        ASSERT_GT(end - from, 20) << "a field's width of characters is in view";
        // And the next character, whose first pixels may show in the margin
        // between the text's line and the frame.
        run.setText(text.mid(from, end + 1 - from));
        // Setting the text leaves the cursor at its end, and the extra character can make the text
        // wider than the field, so the view could start past the first character. Moving the
        // cursor to 0 brings the run's start to the left edge.
        run.setCursorPosition(0);
        QApplication::processEvents();
        ASSERT_EQ(run.FirstVisible(), 0);
        EXPECT_EQ(Rendered(*field, false), Rendered(run, false));
    }
}

TEST_F(TextFieldTest, ReplaceTailKeepsTheHeadAndPutsTheCursorAtTheEnd) {
    // `edits`: how many changes the field makes, each one a screen reader
    // is told of; only what differs is one (Backspace on "(5)" deletes ")",
    // not "5)" to insert "5" again).
    struct Case {
        int line;
        const char* text;
        qsizetype from;
        const char* tail;
        const char* expected;
        int edits;
    };
    const Case cases[] = {
        {__LINE__, "12", 2, "3", "123", 1},      {__LINE__, "123", 1, "2", "12", 1},
        {__LINE__, "5", 0, "0", "0", 1},         {__LINE__, "1+(", 3, "", "1+(", 0},
        {__LINE__, "1+(", 2, "", "1+", 1},       {__LINE__, "", 0, "7", "7", 1},
        {__LINE__, "12", 9, "3", "123", 1},      {__LINE__, "(5)", 1, "5", "(5", 1},
        {__LINE__, "(5)", 0, "(5)", "(5)", 0},   {__LINE__, "1+2", 1, "+3", "1+3", 2},
        {__LINE__, "1+2", 0, "1+23", "1+23", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Show(QString::fromLatin1(c.text));
        field->setSelection(0, 1);
        QSignalSpy edits(field, &QLineEdit::textChanged);
        field->ReplaceTail(c.from, QString::fromLatin1(c.tail));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(field->cursorPosition(), field->text().size());
        EXPECT_FALSE(field->hasSelectedText());
        EXPECT_EQ(edits.count(), c.edits);
    }
}

TEST_F(TextFieldTest, KeysScrollAndSelectBeyondTheView) {
    // The list is built once before the first round, so setting the field's font inside the loop
    // does not change the second entry.
    for (const QFont& font : FontsOf(*field)) {
        SCOPED_TRACE(font.hintingPreference());
        field->setFont(font);
        const QString text = Ones(100001);
        Show(text);
        field->setFocus();
        Key(Qt::Key_Home);
        EXPECT_EQ(field->cursorPosition(), 0);
        EXPECT_EQ(field->FirstVisible(), 0) << "Home scrolls to the start";
        const qsizetype shown = field->EndVisible();
        // One press more than the characters shown: with 40 in view, 41 presses put the cursor at
        // 41, just beyond the old right edge, and the visible end becomes 42.
        for (qsizetype i = 0; i <= shown; ++i) Key(Qt::Key_Right);
        EXPECT_GT(field->FirstVisible(), 0) << "moving past the right edge scrolls";
        // The cursor sits one pixel inside the right edge, so the character
        // after it shows its first pixel column, whatever the font.
        EXPECT_EQ(field->EndVisible(), shown + 2);
        // Home drops the cursor at 0 without a selection, so that Shift+End selects from the very
        // start.
        Key(Qt::Key_Home);
        Key(Qt::Key_End, Qt::ShiftModifier);
        EXPECT_EQ(field->EndVisible(), text.size());
        EXPECT_EQ(field->selectedText().size(), text.size());
        // Both rounds copy the same text, so without clearing, the first round's copy could pass
        // for the second's.
        QApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text) << "the whole selection is copied";
        Key(Qt::Key_Left);
        EXPECT_FALSE(field->hasSelectedText());
        EXPECT_EQ(field->cursorPosition(), 0) << "Left collapses the selection to its start";
        Key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(field->cursorPosition(), 1) << "Ctrl+Right moves over a number";
        Key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectionLength(), text.size());
    }
}

TEST_F(TextFieldTest, DraggingPastTheEdgeScrollsAndSelects) {
    for (const QFont& font : FontsOf(*field)) {
        SCOPED_TRACE(font.hintingPreference());
        field->setFont(font);
        const QString text = Ones(10001);
        Show(text);
        Key(Qt::Key_Home);
        const int y = field->height() / 2;
        QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, y));
        EXPECT_EQ(field->cursorPosition(), 0);
        // The moves alternate between 40 and 41 pixels past the right edge, so no two in a row go
        // to the same point.
        for (int i = 0; i < 20; ++i)
            QTest::mouseMove(field, QPoint(field->width() + 40 + i % 2, y));
        QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() + 40, y));
        const qsizetype end = field->cursorPosition();
        EXPECT_GT(field->FirstVisible(), 0) << "the view followed the mouse";
        // The same rule as for the keys: the character after the cursor shows its first pixels, so
        // the visible end is one past the cursor.
        EXPECT_EQ(field->EndVisible(), end + 1) << "the cursor sits at the right edge";
        EXPECT_EQ(field->selectionStart(), 0);
        EXPECT_EQ(field->selectedText(), text.left(end));
        QApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text.left(end));

        // The view is still scrolled, so the same point now lies on a character far into the text
        // and starts a new selection there.
        QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, y));
        QTest::mouseMove(field, QPoint(-300, y));
        // FirstVisible() stands on both sides, so this asks that EndVisible() be less than `end`.
        // If the first drag ended at 500, the visible end was 501 and must now be below 500.
        EXPECT_LT(field->FirstVisible(), end - field->EndVisible() + field->FirstVisible())
            << "and back to the left";
        QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, QPoint(-300, y));
    }
}

TEST_F(TextFieldTest, ClicksSelectANumberAndThenEverything) {
    Show(QStringLiteral("12.5,3,+,"));
    const QRect digit = field->CharacterRect(1);
    ASSERT_FALSE(digit.isNull());
    QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, digit.center());
    EXPECT_EQ(field->selectedText(), "12.5");
    // The press directly follows the double click at the same point, which makes it the third;
    // keep other events out from between.
    QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, digit.center());
    EXPECT_EQ(field->selectedText(), "12.5,3,+,") << "a third click selects all";
}

TEST_F(TextFieldTest, TheMenuHasTheLineEditsItemsAndTheAddedOnes) {
    QLineEdit reference;
    reference.setReadOnly(true);
    reference.setText(QStringLiteral("12"));
    Show(QStringLiteral("12"));
    auto* extra = new QAction(QStringLiteral("複製結果"), field);
    field->AddMenuAction(extra);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        if (selected) {
            reference.selectAll();
            field->selectAll();
        }
        const std::unique_ptr<QMenu> expected(reference.createStandardContextMenu());
        const std::unique_ptr<QMenu> menu(field->CreateContextMenu());
        const QList<QAction*> standard = expected->actions();
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), standard.size() + 2);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu.get());
        ASSERT_NE(read, nullptr);
        for (qsizetype i = 0; i < standard.size(); ++i) {
            // The line edit's words, and its key as the item's shortcut, not
            // after a tab in the text a screen reader reads as the name.
            const QString words = standard[i]->text().section(QLatin1Char('\t'), 0, 0);
            const QString key = standard[i]->text().section(QLatin1Char('\t'), 1);
            EXPECT_EQ(items[i]->text(), words) << i;
            EXPECT_EQ(items[i]->shortcut().toString(QKeySequence::NativeText), key) << i;
            if (!items[i]->isSeparator()) {
                QAccessibleInterface* item = read->child(static_cast<int>(i));
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->text(QAccessible::Name), QString(words).remove(QLatin1Char('&')));
                EXPECT_EQ(item->text(QAccessible::Accelerator), items[i]->shortcut().toString());
            }
            EXPECT_EQ(items[i]->isSeparator(), standard[i]->isSeparator()) << i;
            EXPECT_EQ(items[i]->isEnabled(), standard[i]->isEnabled()) << i;
        }
        EXPECT_TRUE(items[standard.size()]->isSeparator());
        EXPECT_EQ(items.back(), extra);
    }
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu>(field->CreateContextMenu())->actions().front()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "12") << "its Copy copies the selection";
}

TEST_F(TextFieldTest, AssistiveTechnologyReadsAMillionSymbolsInRanges) {
    const QString text = Ones(1000001);
    Show(text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleTextInterface* reader = accessible->textInterface();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->characterCount(), 1000001);
    EXPECT_EQ(reader->cursorPosition(), 1000001);
    EXPECT_EQ(accessible->text(QAccessible::Value), text);
    // The step is odd, so the eleven ranges start in turn on a digit and on a "+", the last at
    // 999910.
    for (int from = 0; from < 1000001; from += 99991) {
        EXPECT_EQ(reader->text(from, from + 7), text.mid(from, 7)) << from;
    }
    EXPECT_EQ(reader->text(999998, 2000000), "1+1") << "a range past the end stops at it";
    int start = 0;
    int end = 0;
    // Ends are exclusive: the "+" at 500001 spans 500001 to 500002.
    EXPECT_EQ(reader->textAtOffset(500001, QAccessible::CharBoundary, &start, &end), "+");
    EXPECT_EQ(std::pair(start, end), std::pair(500001, 500002));
    EXPECT_EQ(reader->textAtOffset(500000, QAccessible::WordBoundary, &start, &end), "1");
    EXPECT_EQ(std::pair(start, end), std::pair(500000, 500001));
    EXPECT_EQ(reader->textAfterOffset(500000, QAccessible::CharBoundary, &start, &end), "+");
    // The whole text is one line, however long.
    EXPECT_EQ(reader->textAtOffset(7, QAccessible::LineBoundary, &start, &end).size(), text.size());

    // Start and end are offsets, while mid() below takes a length: 999990 - 10 = 999980.
    reader->setSelection(0, 10, 999990);
    EXPECT_EQ(reader->selectionCount(), 1);
    reader->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(10, 999990));
    EXPECT_EQ(field->selectedText(), text.mid(10, 999980));
    // The selection ends 11 symbols before the text does, near enough for the last character to
    // stay in view.
    const QRect last = reader->characterRect(1000000);
    EXPECT_FALSE(last.isNull()) << "the last character is in view";
    EXPECT_EQ(reader->offsetAtPoint(last.center()), 1000000);
    // A null rectangle stands for a character outside the view.
    EXPECT_TRUE(reader->characterRect(5).isNull()) << "the first is not";
}

}  // namespace
