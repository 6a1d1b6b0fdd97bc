/*
 * Pastes or clicks very long sums and numbers into the calculator and checks that no field cuts
 * them. Each long text is built by repetition, goes through the clipboard into InputSec, and is
 * calculated by a click on "=". The tests then compare lengths, which follow from the repeat
 * count, and results, which equal the number of ones. Where the postfix itself matters, it is
 * compared with what the engine computes for the same entry.
 */
#include <QClipboard>
#include <climits>

#include "FormFixture.h"
#include "engine/EqualsCommand.h"

namespace {

// "1" followed by `pairs` times "+1": its value is pairs + 1.
QString Ones(int pairs, const char* first = "1") {
    // Its length is the length of `first` plus 2 * pairs: Ones(3) is "1+1+1+1", 7 characters with
    // the value 4.
    return QString::fromLatin1(first) + QStringLiteral("+1").repeated(pairs);
}

class LongEntryTest : public FormTest {
protected:
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    // The field shows the whole postfix text of the whole entry.
    void ExpectWholePostfix() {
        const std::string entry = Text("InputSec").toStdString();
        EXPECT_EQ(Text("LOutput").toStdString(), calc::PostfixOfEntry(entry));
    }
};

TEST_F(LongEntryTest, NoFieldHasALimitThatCanCutItsText) {
    // QLineEdit cuts text at maxLength, which is 32767 unless set, so a field left at the default
    // would fail here.
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        EXPECT_EQ(field->maxLength(), INT_MAX) << field->objectName().toStdString();
    }
}

TEST_F(LongEntryTest, FortyThousandSymbolsShowWholeAndAddUp) {
    // 19999 pairs give 39999 symbols worth 20000. The clicked "+ 1" makes 40001 symbols and 20001;
    // "=" adds nothing to the entry.
    Paste(Ones(19999));
    ClickButtons("+ 1 =");
    EXPECT_EQ(Text("InputSec").size(), 40001);
    EXPECT_EQ(Text("ResultOutput"), "20001");
    ExpectWholePostfix();
}

TEST_F(LongEntryTest, PostfixLongerThanTheOldLimitIsEvaluatedWhole) {
    Paste(Ones(8192));
    ClickButtons("=");
    // The first "1," takes 2 characters and each "+1" adds the 4 of "1,+,": 2 + 4 * 8192 = 32770.
    EXPECT_EQ(Text("LOutput").size(), 32770);
    EXPECT_EQ(Text("ResultOutput"), "8193");
}

TEST_F(LongEntryTest, PressesAtTheOldLimitAreNotLost) {
    // "12" and 16382 pairs make 2 + 32764 = 32766 symbols. Three more and one BS give 32768, so
    // the presses cross 32767.
    Paste(Ones(16382, "12"));
    ASSERT_EQ(Text("InputSec").size(), 32766);
    ClickButtons("+ ( 1 BS");
    EXPECT_EQ(Text("InputSec").size(), 32768);
    EXPECT_TRUE(Text("InputSec").endsWith("+(")) << "the \"(\" the counter counts is there";
    // The two BS take back "(" and "+", leaving the pasted sum: 12 + 16382 = 16394.
    ClickButtons("BS BS =");
    EXPECT_EQ(Text("ResultOutput"), "16394");
    EXPECT_EQ(Text("States"), "");
}

TEST_F(LongEntryTest, AMillionDigitNumberIsShortInItsErrorBox) {
    // Too large for the extended range: the error names the number.
    Paste(QStringLiteral("9").repeated(1000000));
    // Set up before the click, because the box opens while "=" is being handled.
    const auto seen = CloseNextBox(form.get());
    ClickButtons("=");
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->text.toStdString(),
              "'99999999999999999999\u2026"
              "99999999999999999999 (1000000 digits)' "
              "is not a valid floating point value.");
}

TEST_F(LongEntryTest, AHundredThousandSymbols) {
    Paste(Ones(50000));
    ClickButtons("=");
    EXPECT_EQ(Text("InputSec").size(), 100001);
    EXPECT_EQ(Text("ResultOutput"), "50001");
    ExpectWholePostfix();
}

}  // namespace
