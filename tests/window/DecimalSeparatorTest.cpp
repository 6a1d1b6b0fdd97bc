// The locale's decimal separator presses the point, typed or pasted, so the
// calculator reads back what it writes; the keypad's decimal key is the
// point everywhere.
#include <QClipboard>

#include "FormFixture.h"

namespace {

class DecimalSeparatorTest : public FormTest {
protected:
    void Key(int key, Qt::KeyboardModifiers modifiers, const char* text) {
        SendKey(Find<QWidget>("InputSec"), key, modifiers, QString::fromUtf8(text));
    }
    void Paste(const char* text) {
        // The paste reads the clipboard, so the text has to be there before Ctrl+V is sent.
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(DecimalSeparatorTest, TypedSeparatorAndKeypadDecimalPressThePoint) {
    struct Case {
        int line;
        const char* locale;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* entry;  // after "1", the key, "5"
    };
    // An entry of "15" means the key was ignored: the "1" and the "5" are clicked and nothing came
    // between them.
    const Case cases[] = {
        {__LINE__, "de_DE", Qt::Key_Comma, Qt::NoModifier, ",", "1.5"},
        {__LINE__, "de_DE", Qt::Key_Period, Qt::NoModifier, ".", "1.5"},
        {__LINE__, "de_DE", Qt::Key_Comma, Qt::KeypadModifier, ",", "1.5"},
        {__LINE__, "de_DE", Qt::Key_Period, Qt::KeypadModifier, ".", "1.5"},
        {__LINE__, "ar_EG", Qt::Key_unknown, Qt::NoModifier, "٫", "1.5"},
        // Where the locale writes ".", "," is no key; the keypad's is.
        {__LINE__, "C", Qt::Key_Comma, Qt::NoModifier, ",", "15"},
        {__LINE__, "C", Qt::Key_Comma, Qt::KeypadModifier, ",", "1.5"},
        {__LINE__, "C", Qt::Key_Period, Qt::KeypadModifier, ".", "1.5"},
        {__LINE__, "C", Qt::Key_unknown, Qt::NoModifier, "٫", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Named so that it lasts for the whole round; an unnamed one would be gone before the
        // first click.
        const LocaleScope locale(c.locale);
        // "C" first, so that the previous row's entry does not run into this one.
        ClickButtons("C 1");
        Key(c.key, c.modifiers, c.text);
        ClickButtons("5");
        EXPECT_EQ(Text("InputSec").toStdString(), c.entry);
    }
}

TEST_F(DecimalSeparatorTest, ACopiedResultPastesBackInEveryLocale) {
    for (const char* name : {"de_DE", "ar_EG", "C"}) {
        SCOPED_TRACE(name);
        const LocaleScope locale(name);
        ClickButtons("C 1 / 4 =");
        const QString result = Text("ResultOutput");
        // QLocale() is the default locale at this moment, so under de_DE the expected text is
        // "0,25".
        EXPECT_EQ(result, QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("25"));
        SendKey(Find<QWidget>("InputSec"), Qt::Key_C, Qt::ControlModifier);
        ASSERT_EQ(QApplication::clipboard()->text(), result);
        ClickButtons("C");
        // No box is expected, but one that did appear would be closed and reported instead of
        // blocking the test.
        const auto seen = CloseNextBox(form.get());
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(seen->shown) << seen->text.toStdString();
        // The entry holds "." in every locale; only the result is written with the locale's
        // separator.
        EXPECT_EQ(Text("InputSec"), "0.25");
    }
}

TEST_F(DecimalSeparatorTest, ARefusalNamesTheSeparatorAsPasted) {
    struct Case {
        int line;
        const char* locale;
        const char* pasted;
        const char* where;
    };
    // Positions count from 1. In "1,5,5" the first separator is a valid point, so the refusal
    // names the fourth character, and it quotes the character as pasted, not as the point it
    // stands for.
    const Case cases[] = {
        // A second point, written as the locale writes it.
        {__LINE__, "de_DE", "1,5,5", "第 4 個字元「,」"},
        {__LINE__, "de_DE", "1,5.5", "第 4 個字元「.」"},
        // No key where the locale writes ".".
        {__LINE__, "C", "0,25", "第 2 個字元「,」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LocaleScope locale(c.locale);
        ClickButtons("C");
        // Has to come before the paste, which opens the box.
        const auto seen = CloseNextBox(form.get());
        Paste(c.pasted);
        ASSERT_TRUE(seen->shown);
        EXPECT_TRUE(seen->text.contains(QString::fromUtf8(c.where))) << seen->text.toStdString();
        // A refused paste enters nothing, not even the valid characters ahead of the one refused.
        EXPECT_EQ(Text("InputSec"), "0");
    }
}

}  // namespace
