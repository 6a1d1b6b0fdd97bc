// The settings as the windows apply them: the result field, the history
// window, copy and paste, Enter, always on top, and the settings window.
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <utility>

#include "SettingsFixture.h"
#include "window/HelpWindow.h"
#include "window/HistoryWindow.h"
#include "window/WindowTexts.h"

namespace {

using settings::Settings;

// Checks that each choice in the settings reaches the places it governs: the result field, the
// history window, the clipboard, the keys, the help and the settings file. Table tests call Open,
// which puts the settings on disk before it builds the calculator, then Calculate or Paste, and
// read the outcome back through the fixture's helpers. Other tests change a choice in the settings
// window and expect windows already open to follow. The settings file is shared by the tests, so
// TearDown puts the defaults back after each one.
Settings Decimals(int n, bool grouping = false) {
    Settings s;
    s.fixedDecimals = true;
    s.decimals = n;
    s.grouping = grouping;
    return s;
}

// Unlike Decimals, this form drops trailing zeros: 2*1 under AtMost(9) shows "2". Its count has a
// field of its own, so the count of the fixed form stays at its default, which matters where whole
// Settings are compared.
Settings AtMost(int n, bool grouping = false) {
    Settings s;
    s.atMostDecimals = true;
    s.maxDecimals = n;
    s.grouping = grouping;
    return s;
}

// Grouping alone, with the digits left as they are: 1234567.891 shows as 1,234,567.891.
Settings Grouped() {
    Settings s;
    s.grouping = true;
    return s;
}

// Builds the form itself instead of through FormTest::SetUp, because the settings have to be on
// disk before the calculator starts. A test that needs other settings calls Open again.
class SettingsTest : public FormTest {
protected:
    void SetUp() override { Open(Settings{}); }
    // The calculator goes first, then its settings. Writing the defaults removes the settings
    // folder, and also a plain file standing in its place, as the last test leaves one.
    void TearDown() override {
        form.reset();
        WriteSettings(Settings{});
    }

    // A calculator started with `chosen` on disk, and a history of its own.
    void Open(const Settings& chosen) {
        // Without this the assignment below would build the new calculator while the old one still
        // lived, and the files would be replaced under a running window.
        form.reset();
        WriteSettings(chosen);
        // Each start begins with an empty history, so HistoryLines can expect exactly the one line
        // just calculated.
        QFile::remove(HistoryPath());
        form = std::make_unique<TForm1>(nullptr, HistoryPath().toStdString());
        form->show();
        form->activateWindow();
        // Shortcuts and focus depend on the active window, so no key is sent before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString HistoryPath() const { return history.filePath(QStringLiteral("history.txt")); }

    // The result field of the entry's "=", typed from a fresh entry.
    void Calculate(const char* entry) const {
        // A paste adds to the entry, so what the last calculation left is cleared first.
        ClickButtons("C");
        // The "=" is pasted along with the entry, so one paste both enters and calculates.
        Paste(QString::fromLatin1(entry) + QLatin1Char('='));
    }

    void Paste(const QString& text) const {
        QApplication::clipboard()->setText(text);
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    // Ctrl+C in the entry field, with nothing selected there, takes the result without its group
    // separators. The clipboard is cleared first, as it still holds the text pasted by Calculate;
    // a copy that did nothing reads as empty.
    QString Copied() const {
        QApplication::clipboard()->clear();
        SendKey(Find<QWidget>("InputSec"), Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    // Looked up on every call because the window belongs to the form: a pointer kept across Open
    // would dangle.
    THistoryWindow* History() const { return form->findChild<THistoryWindow*>(); }

    // The history window's lines, as listed and as its copy takes them.
    QStringList HistoryLines() const {
        History()->Open();
        // Its keys work once it is active, as for the user.
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == History(); }));
        auto* list = form->findChild<QListView*>(QStringLiteral("HistoryList"));
        QStringList lines;
        // Reads the model and not the painted view, so lines scrolled out of sight count too.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            lines << list->model()->index(row, 0).data().toString();
        }
        return lines;
    }
    // Makes the last row current and copies it by key. The tests call it after HistoryLines has
    // opened the window, with a single line in the list.
    QString HistoryCopy() const {
        auto* list = form->findChild<QListView*>(QStringLiteral("HistoryList"));
        list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
        QApplication::clipboard()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    // The history file's last result field, as "=" wrote it.
    QString SavedResult() const {
        QFile file(HistoryPath());
        // A file that cannot be read gives an empty text, which no case expects, so the comparison
        // fails.
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Takes everything from the fifth tab-separated field to the end of the line: "a", "b",
        // "c", "d", "0.94" gives "0.94". A line with fewer fields gives an empty text.
        return lines.isEmpty() ? QString() : lines.last().section(QLatin1Char('\t'), 4);
    }

    // A new folder for each test, deleted with the fixture. It goes before FormTest's own members
    // do, so TearDown has to drop the form earlier.
    QTemporaryDir history;
};

TEST_F(SettingsTest, ResultFieldHistoryAndCopyShowTheChosenForm) {
    struct Case {
        // The row's place in the source, shown by SCOPED_TRACE when a check fails.
        int line;
        const char* locale;
        Settings chosen;
        // Written with "." in every locale, de_DE included; only the result takes the locale's
        // decimal sign.
        const char* entry;
        const char* shown;   // the result field and the history window
        const char* copied;  // Ctrl+C and the history's copy
        const char* saved;   // the history file: always 15 digits
    };
    // Rounding starts from the 15 digits, not from the binary value: 2.675 is stored slightly
    // below itself and still shows 2.68. Halves go away from zero, so 2.5 with no decimals is 3,
    // not 2. A value that rounds to zero loses its minus sign: -0.001 shows 0.00. In E notation
    // the decimals apply to the part before the E, so 1.5E20 with at most none is 2E20. A copy
    // drops the groups but keeps the locale's decimal sign: 1.234.567,89 is copied as 1234567,89.
    const Case cases[] = {
        {__LINE__,
         "C",
         {},
         "86251.76-86250.82",
         "0.939999999999998",
         "0.939999999999998",
         "0.939999999999998"},
        {__LINE__, "C", Decimals(2), "86251.76-86250.82", "0.94", "0.94", "0.939999999999998"},
        {__LINE__, "C", Decimals(2), "1/3", "0.33", "0.33", "0.333333333333333"},
        {__LINE__, "C", Decimals(2), "2.675*1", "2.68", "2.68", "2.675"},
        {__LINE__, "C", Decimals(2), "-0.001*1", "0.00", "0.00", "-0.001"},
        {__LINE__, "C", Decimals(2), "1/3000000", "0.00", "0.00", "3.33333333333333E-7"},
        {__LINE__, "C", Decimals(2), "504.99-375-35-5-30-59.99", "0.00", "0.00",
         "-1.04083408558608E-17"},
        {__LINE__, "C", Decimals(9), "1/3000000", "0.000000333", "0.000000333",
         "3.33333333333333E-7"},
        {__LINE__, "C", AtMost(2), "504.99-375-35-5-30-59.99", "0", "0", "-1.04083408558608E-17"},
        {__LINE__, "C", AtMost(2), "86251.76-86250.82", "0.94", "0.94", "0.939999999999998"},
        {__LINE__, "C", AtMost(9), "2*1", "2", "2", "2"},
        {__LINE__, "C", AtMost(9), "1/3", "0.333333333", "0.333333333", "0.333333333333333"},
        {__LINE__, "C", AtMost(9), "1/3000000", "0.000000333", "0.000000333",
         "3.33333333333333E-7"},
        {__LINE__, "C", AtMost(2, true), "1234567.5*1", "1,234,567.5", "1234567.5", "1234567.5"},
        {__LINE__, "C", AtMost(0), "10^20*1.5", "2E20", "2E20", "1.5E20"},
        {__LINE__, "zh_TW", AtMost(2), "86251.76-86250.82", "0.94", "0.94", "0.939999999999998"},
        {__LINE__, "zh_TW", AtMost(9, true), "-1234567.891*1", "-1,234,567.891", "-1234567.891",
         "-1234567.891"},
        {__LINE__, "de_DE", AtMost(2), "86251.76-86250.82", "0,94", "0,94", "0,939999999999998"},
        {__LINE__, "de_DE", AtMost(2, true), "1234567.001*1", "1.234.567", "1234567",
         "1234567,001"},
        {__LINE__, "de_DE", Decimals(2), "504.99-375-35-5-30-59.99", "0,00", "0,00",
         "-1,04083408558608E-17"},
        {__LINE__, "C", Decimals(0), "2.5*1", "3", "3", "2.5"},
        {__LINE__, "C", Grouped(), "999+1", "1,000", "1000", "1000"},
        {__LINE__, "C", Decimals(2, true), "1234567.891*1", "1,234,567.89", "1234567.89",
         "1234567.891"},
        {__LINE__, "zh_TW", {}, "1234567.891*1", "1234567.891", "1234567.891", "1234567.891"},
        {__LINE__, "zh_TW", Grouped(), "1234567.891*1", "1,234,567.891", "1234567.891",
         "1234567.891"},
        {__LINE__, "zh_TW", Decimals(1, true), "-1234567.891*1", "-1,234,567.9", "-1234567.9",
         "-1234567.891"},
        {__LINE__, "de_DE", {}, "1234567.891*1", "1234567,891", "1234567,891", "1234567,891"},
        {__LINE__, "de_DE", Decimals(2, true), "1234567.891*1", "1.234.567,89", "1234567,89",
         "1234567,891"},
        {__LINE__, "de_DE", Decimals(0), "2.5*1", "3", "3", "2,5"},
        // E notation is never grouped.
        {__LINE__, "de_DE", Decimals(3, true), "10^20*1.5", "1,500E20", "1,500E20", "1,5E20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set before Open, so the calculator starts and formats under the case's locale.
        const LocaleScope locale(c.locale);
        Open(c.chosen);
        Calculate(c.entry);
        EXPECT_EQ(Text("ResultOutput"), QString::fromUtf8(c.shown));
        // Taken while the calculator is still the active window; HistoryLines hands that place to
        // the history window.
        EXPECT_EQ(Copied(), QString::fromUtf8(c.copied));
        EXPECT_EQ(SavedResult(), QString::fromUtf8(c.saved));
        const QString entry = QString::fromLatin1(c.entry);
        // The window shows the grouped form, while its copy below takes the ungrouped one, just as
        // in the result field.
        EXPECT_EQ(HistoryLines(), QStringList{entry + " = " + QString::fromUtf8(c.shown)});
        EXPECT_EQ(HistoryCopy(), entry + " = " + QString::fromUtf8(c.copied));
        History()->close();
    }
}

TEST_F(SettingsTest, AnOpenHistoryWindowShowsEachChangeWithoutOpeningAgain) {
    const LocaleScope locale("C");
    Calculate("1234567.891*1");
    ASSERT_EQ(HistoryLines(), QStringList{"1234567.891*1 = 1234567.891"});
    auto* list = form->findChild<QListView*>(QStringLiteral("HistoryList"));
    // Reads the line without calling Open, so a list refreshed only on opening would still show
    // the old text.
    const auto listed = [list] { return list->model()->index(0, 0).data().toString(); };
    form->findChild<QAction*>(QStringLiteral("SettingsAction"))->trigger();
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    // Opening the settings must leave the history window up, or the checks below would prove
    // nothing about an open one.
    ASSERT_TRUE(History()->isVisible());
    window->findChild<QCheckBox*>(QStringLiteral("Grouping"))->click();
    EXPECT_EQ(listed(), "1234567.891*1 = 1,234,567.891");
    // Adds to the grouping already chosen; the count is still its default of two, so .891 becomes
    // .89.
    window->findChild<QRadioButton*>(QStringLiteral("DisplayDecimals"))->click();
    EXPECT_EQ(listed(), "1234567.891*1 = 1,234,567.89");
    // With no decimals .891 rounds up into the units: 1,234,567.891 becomes 1,234,568.
    window->findChild<QSpinBox*>(QStringLiteral("DecimalsCount"))->setValue(0);
    EXPECT_EQ(listed(), "1234567.891*1 = 1,234,568");
    EXPECT_EQ(HistoryCopy(), "1234567.891*1 = 1234568");
}

// What the help's key table says Enter and the space bar do (the history
// window's Enter, which recalls whatever the setting, aside).
std::pair<QStringList, QStringList> EnterAndSpaceRows(const QWidget& help) {
    QStringList enter;
    QStringList space;
    for (const KeyHelpRow& row : HelpRows(help)) {
        if (row.action.startsWith(QStringLiteral("歷史紀錄視窗中"))) continue;
        // One row can name several keys, joined by this mark. Splitting compares whole names, so a
        // combination that merely contains "Enter" does not count as Enter.
        const QStringList keys = row.keys.split(QStringLiteral("、"));
        if (keys.contains(QStringLiteral("Enter"))) enter << row.action;
        if (keys.contains(QStringLiteral("空白鍵"))) space << row.action;
    }
    return {enter, space};
}

TEST_F(SettingsTest, TheHelpSaysWhatEnterDoesUnderEachSetting) {
    struct Case {
        int line;
        bool enterCalculates;
        const char* enter;  // what the help says Enter does
    };
    // The order matters: the first row is the setting off, the second on, and the choice of
    // `other` below relies on it.
    const Case cases[] = {
        {__LINE__, false, "按有焦點的按鈕"},
        {__LINE__, true, "在計算機視窗的任何地方按「=」（設定「Enter 鍵計算」已開啟）"},
    };
    // The space bar presses the focused button under both settings, so its row must not change.
    const QStringList space{QStringLiteral("按有焦點的按鈕")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings chosen;
        chosen.enterCalculates = c.enterCalculates;
        Open(chosen);
        QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_F1);
        auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
        ASSERT_NE(help, nullptr);
        // Whole lists are compared, so a second row claiming Enter or the space bar fails as well
        // as a wrong text.
        EXPECT_EQ(EnterAndSpaceRows(*help),
                  std::make_pair(QStringList{QString::fromUtf8(c.enter)}, space));
        // An open help follows a change of the setting.
        form->findChild<QAction*>(QStringLiteral("SettingsAction"))->trigger();
        auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
        ASSERT_NE(window, nullptr);
        // The box starts as the case set it, so one click always turns the setting to its
        // opposite.
        window->findChild<QCheckBox*>(QStringLiteral("EnterCalculates"))->click();
        // Off expects the text of the second row and on that of the first. The help is not opened
        // again in between.
        const char* other = c.enterCalculates ? cases[0].enter : cases[1].enter;
        EXPECT_EQ(EnterAndSpaceRows(*help),
                  std::make_pair(QStringList{QString::fromUtf8(other)}, space));
    }
}

TEST_F(SettingsTest, ASelectionOfTheResultIsCopiedWithoutGroups) {
    const LocaleScope locale("C");
    Open(Grouped());
    Calculate("1234567*1");
    // Stops here if the comma is missing, because the selection below counts it as a character.
    ASSERT_EQ(Text("ResultOutput"), "1,234,567");
    auto* field = Find<QLineEdit>("ResultOutput");
    field->setFocus();
    // Five characters with the comma; the copy leaves it out and holds four digits.
    field->setSelection(0, 5);  // "1,234"
    QApplication::clipboard()->clear();
    SendKey(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1234");
}

TEST_F(SettingsTest, GroupedPastesAreReadOnlyWhereTheSeparatorIsNoKey) {
    using Reason = calc::PasteRefusal::Reason;
    struct Case {
        int line;
        const char* locale;
        bool grouping;
        const char* pasted;
        const char* entry;  // empty: refused, with the box naming...
        // Counted from one in the text as pasted, separators included: the x of "1,234,567x" is at
        // 10, though it would be at 8 with the commas taken out.
        std::size_t position;
        char32_t character;
        // Used only in refused rows; in the others the last three values are fillers.
        Reason reason;
    };
    // With grouping on, a comma is dropped only from properly grouped digits before the point.
    // Under de_DE the comma serves as the point: "1234,5" enters 1234.5. In "1.234,50" it would be
    // a second point in one number, so the symbol is a key but refused at that place, hence the
    // other reason.
    const Case cases[] = {
        {__LINE__, "C", true, "1,234.50", "1234.50", 0, 0, Reason::kNotAKey},
        {__LINE__, "C", true, "1,234,567+12,000", "1234567+12000", 0, 0, Reason::kNotAKey},
        {__LINE__, "zh_TW", true, "1,234.50", "1234.50", 0, 0, Reason::kNotAKey},
        {__LINE__, "zh_TW", true, "(1,000)*2", "(1000)*2", 0, 0, Reason::kNotAKey},
        // Grouping off: the paste is what it was.
        {__LINE__, "C", false, "1,234.50", "", 2, U',', Reason::kNotAKey},
        // Wrong groups are refused, never misread.
        {__LINE__, "zh_TW", true, "12,34", "", 3, U',', Reason::kNotAKey},
        {__LINE__, "C", true, "1,2345", "", 2, U',', Reason::kNotAKey},
        {__LINE__, "C", true, "0.123,456", "", 6, U',', Reason::kNotAKey},
        // A refusal after a grouped number names where it was pasted.
        {__LINE__, "C", true, "1,234,567x", "", 10, U'x', Reason::kNotAKey},
        // Under de_DE the group separator "." is the point key: as today.
        {__LINE__, "de_DE", true, "1.234", "1.234", 0, 0, Reason::kNotAKey},
        {__LINE__, "de_DE", true, "1234,5", "1234.5", 0, 0, Reason::kNotAKey},
        {__LINE__, "de_DE", true, "1.234,50", "", 6, U',', Reason::kRefusedHere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LocaleScope locale(c.locale);
        Settings chosen;
        chosen.grouping = c.grouping;
        Open(chosen);
        // Set up before the paste, because the box opens while the paste is being handled. `box`
        // is filled in then and read afterwards.
        const auto box = CloseNextBox(form.get());
        Paste(QString::fromUtf8(c.pasted));
        if (*c.entry != '\0') {
            EXPECT_FALSE(box->shown);
            EXPECT_EQ(Text("InputSec"), QString::fromLatin1(c.entry));
        } else {
            EXPECT_TRUE(box->shown);
            EXPECT_EQ(box->text, PasteRefusalText({c.position, c.character, c.reason}));
            // A refused paste enters nothing, not even the good symbols before the refused one:
            // the entry is still the fresh "0".
            EXPECT_EQ(Text("InputSec"), "0");
        }
    }
}

TEST_F(SettingsTest, EnterCalculatesFromAnyControlOnlyWhenChosen) {
    struct Case {
        int line;
        bool enterCalculates;
        const char* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* entry;
        const char* result;
    };
    // The entry tells whether the focused button was pressed as well. Enter on N7 must leave
    // "1+2", while the space bar makes it "1+27"; Enter on NClearAll must calculate without
    // clearing. An empty result means that nothing was calculated.
    const Case cases[] = {
        {__LINE__, true, "InputSec", Qt::Key_Return, Qt::NoModifier, "1+2", "3"},
        {__LINE__, true, "InputSec", Qt::Key_Enter, Qt::KeypadModifier, "1+2", "3"},
        {__LINE__, true, "N7", Qt::Key_Return, Qt::NoModifier, "1+2", "3"},
        {__LINE__, true, "NClearAll", Qt::Key_Enter, Qt::KeypadModifier, "1+2", "3"},
        // Space still presses the focused button.
        {__LINE__, true, "N7", Qt::Key_Space, Qt::NoModifier, "1+27", ""},
        // Off, the design's keys: Enter does nothing in the entry field.
        {__LINE__, false, "InputSec", Qt::Key_Return, Qt::NoModifier, "1+2", ""},
        {__LINE__, false, "InputSec", Qt::Key_Enter, Qt::KeypadModifier, "1+2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings chosen;
        chosen.enterCalculates = c.enterCalculates;
        Open(chosen);
        // Left without "=", so a result can only come from the key under test.
        ClickButtons("1 + 2");
        QWidget* focus = Find<QWidget>(c.focus);
        // Set after the clicks, so the case's control has the focus when the key arrives.
        focus->setFocus();
        QTest::keyClick(focus, static_cast<Qt::Key>(c.key), c.modifiers,
                        c.key == Qt::Key_Space ? ' ' : '\r');
        EXPECT_EQ(Text("InputSec"), c.entry);
        EXPECT_EQ(Text("ResultOutput"), c.result);
    }
}

TEST_F(SettingsTest, AlwaysOnTopFromTheMenuIsKeptAndAppliesToTheHistoryWindowToo) {
    History()->Open();
    // Opening the history window may take the activation; the calculator needs it back before the
    // focus on N5 means anything.
    form->activateWindow();
    Find<QWidget>("N5")->setFocus();
    QAction* onTop = form->findChild<QAction*>(QStringLiteral("AlwaysOnTopAction"));
    ASSERT_NE(onTop, nullptr);
    onTop->trigger();
    // The casts give both pointers one type, which the braced list needs.
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(History())}) {
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        // The widget's flags and those of its native window are checked apart, since the hint
        // works only once it has reached the latter.
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        // Qt hides a window when its flags are set, so each one has to be shown again.
        EXPECT_TRUE(window->isVisible());
    }
    // Focus stays, and the next key still reaches the calculator.
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("N5"));
    // Clears the entry, so the 8 sent next is all it holds if the key arrives.
    ClickButtons("C");
    SendKey(Find<QWidget>("N5"), Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
    EXPECT_EQ(Text("InputSec"), "8");
    // Hiding and showing a window again can move it; this one must stay where it was.
    EXPECT_EQ(form->pos(), QPoint(194, 108));
    // Saved at once, while the calculator is still running.
    EXPECT_TRUE(settings::LoadSettings().settings.alwaysOnTop);
    // The next start is on top once it has painted: the settings are read
    // after the first paint.
    form.reset();
    // Built without Open, which would overwrite the setting just saved.
    form = std::make_unique<TForm1>(nullptr, std::string());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint) << "nothing read before";
    form->show();
    // Keeps the events running until the first paint has passed and the settings have been read.
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->windowFlags() & Qt::WindowStaysOnTopHint; }));
    EXPECT_TRUE(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->findChild<QAction*>(QStringLiteral("AlwaysOnTopAction"))->isChecked());
    // The earlier pointer went with the old form, so the action is looked up in the new one.
    onTop = form->findChild<QAction*>(QStringLiteral("AlwaysOnTopAction"));
    // A second trigger turns it off again, in the window as well as on disk.
    onTop->trigger();
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(settings::LoadSettings().settings.alwaysOnTop);
}

TEST_F(SettingsTest, TheSettingsWindowOpensWithCtrlCommaAndAppliesEachChangeAtOnce) {
    // Fixes the decimal and group signs that the expected texts below are written with.
    const LocaleScope locale("C");
    Calculate("1234567.891*1");
    ASSERT_EQ(Text("ResultOutput"), "1234567.891");
    // Sent to a digit button to show that the shortcut works from there without typing the digit.
    QTest::keyClick(Find<QWidget>("N3"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), SettingsTitleText());
    EXPECT_EQ(Text("InputSec"), "1234567.891*1") << "Ctrl+, pressed no button";
    // The shortcut is on the action the menus and the help list.
    auto* action = form->findChild<QAction*>(QStringLiteral("SettingsAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_TRUE(form->actions().contains(action));

    window->findChild<QRadioButton*>(QStringLiteral("DisplayDecimals"))->click();
    EXPECT_EQ(Text("ResultOutput"), "1234567.89");
    // One decimal: .891 becomes .9.
    window->findChild<QSpinBox*>(QStringLiteral("DecimalsCount"))->setValue(1);
    EXPECT_EQ(Text("ResultOutput"), "1234567.9");
    window->findChild<QCheckBox*>(QStringLiteral("Grouping"))->click();
    EXPECT_EQ(Text("ResultOutput"), "1,234,567.9");
    // Brings back all the digits but keeps the grouping, which is a choice apart.
    window->findChild<QRadioButton*>(QStringLiteral("DisplaySignificant"))->click();
    EXPECT_EQ(Text("ResultOutput"), "1,234,567.891");
    EXPECT_EQ(HistoryLines(), QStringList{"1234567.891*1 = 1,234,567.891"});
    window->findChild<QCheckBox*>(QStringLiteral("EnterCalculates"))->click();

    Settings expected;
    // The count set above is saved even though the form it belongs to is no longer the chosen one;
    // fixedDecimals is therefore left off here.
    expected.decimals = 1;
    expected.grouping = true;
    expected.enterCalculates = true;
    const settings::LoadedSettings saved = settings::LoadSettings();
    EXPECT_EQ(saved.problem, "");
    EXPECT_EQ(saved.settings, expected);
    // Escape closes it; Ctrl+, brings the same one back.
    History()->close();
    window->activateWindow();
    // The activation arrives with later events; Escape waits for it.
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    // The same object as before: the window is hidden on closing and reused, not built a second
    // time.
    EXPECT_EQ(form->findChild<QDialog*>(QStringLiteral("SettingsWindow")), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SettingsTest, AtMostDecimalsAndTheKeyChoicesApplyFromTheSettingsWindowAtOnce) {
    const LocaleScope locale("C");
    Calculate("1/3");
    QTest::keyClick(Find<QWidget>("N3"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    auto* count = window->findChild<QSpinBox*>(QStringLiteral("AtMostDecimalsCount"));
    // A count can be edited only while its own form is chosen. It already holds the default of
    // nine.
    EXPECT_FALSE(count->isEnabled());
    EXPECT_EQ(count->value(), 9);
    EXPECT_EQ(count->maximum(), 15);
    window->findChild<QRadioButton*>(QStringLiteral("DisplayAtMostDecimals"))->click();
    EXPECT_TRUE(count->isEnabled());
    EXPECT_EQ(Text("ResultOutput"), "0.333333333");
    count->setValue(2);
    EXPECT_EQ(Text("ResultOutput"), "0.33");
    // Calculates with the settings window still open, so the new form has to hold for later
    // results too.
    Calculate("2*1");
    EXPECT_EQ(Text("ResultOutput"), "2");
    // The fixed choice keeps its own count.
    window->findChild<QRadioButton*>(QStringLiteral("DisplayDecimals"))->click();
    EXPECT_FALSE(count->isEnabled());
    // Both counts are two at this point, so it is the zeros that tell the forms apart: "2.00" when
    // fixed, "2" when at most.
    EXPECT_EQ(Text("ResultOutput"), "2.00");
    window->findChild<QRadioButton*>(QStringLiteral("DisplayAtMostDecimals"))->click();
    window->findChild<QCheckBox*>(QStringLiteral("EscapeClears"))->click();
    window->findChild<QCheckBox*>(QStringLiteral("ExplainRefusals"))->click();
    // fixedDecimals stays off although the fixed form was chosen in between: choosing one form
    // undoes the other.
    Settings expected;
    expected.atMostDecimals = true;
    expected.maxDecimals = 2;
    expected.escapeClears = true;
    expected.explainRefusals = true;
    const settings::LoadedSettings saved = settings::LoadSettings();
    EXPECT_EQ(saved.problem, "");
    EXPECT_EQ(saved.settings, expected);
    // Leaving the form switches it off on disk, but its count outlives the change.
    window->findChild<QRadioButton*>(QStringLiteral("DisplaySignificant"))->click();
    EXPECT_FALSE(settings::LoadSettings().settings.atMostDecimals);
    EXPECT_EQ(settings::LoadSettings().settings.maxDecimals, 2) << "the count is kept";
}

TEST_F(SettingsTest, TabWalksTheChoicesInTheOrderShown) {
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    const QStringList shown = {
        "DisplaySignificant",  "DisplayDecimals", "DecimalsCount",   "DisplayAtMostDecimals",
        "AtMostDecimalsCount", "Grouping",        "EnterCalculates", "EscapeClears",
        "ExplainRefusals",     "AlwaysOnTop"};
    QStringList walked;
    QWidget* widget = window->findChild<QWidget*>(QStringLiteral("DisplaySignificant"));
    // The focus chain is a ring, so the steps are bounded: a missing choice leaves `walked` short
    // and fails the comparison instead of looping for ever.
    for (int i = 0; i < 100 && walked.size() < shown.size(); ++i) {
        // The chain also holds widgets that are not in the list, and comes round to those already
        // seen; both are passed over.
        if (shown.contains(widget->objectName()) && !walked.contains(widget->objectName())) {
            walked << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(walked, shown);
}

TEST_F(SettingsTest, EveryChoiceHasItsAltKeyAndANameForScreenReaders) {
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    QStringList keys;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The button that closes the window is no choice and is not held to the rule.
        if (button->objectName() == QLatin1String("SettingsClose")) continue;
        const QString text = button->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // Checked first, because with -1 the line below would take the text's first letter for the
        // key.
        ASSERT_NE(amp, -1) << text.toStdString();
        // The letter after "&" is the Alt key; upper case makes "&g" and "&G" count as the same
        // one.
        keys << text.mid(amp + 1, 1).toUpper();
    }
    keys.sort();
    // removeDuplicates returns how many it took out, so 0 means that no two choices share a key.
    EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(QLatin1Char(' ')).toStdString();
    // A spin box has no text of its own to be read out, so it needs a name set for it.
    for (QSpinBox* spin : window->findChildren<QSpinBox*>()) {
        EXPECT_FALSE(spin->accessibleName().isEmpty()) << spin->objectName().toStdString();
    }
}

TEST_F(SettingsTest, AWrongValueStartsWithItsDefaultAndAChangeKeepsANewerVersionsKeys) {
    const LocaleScope locale("C");
    // The running calculator goes before its settings file is written by hand.
    form.reset();
    // SetUp wrote the defaults, which leaves no settings folder, so it is made here.
    QDir().mkpath(SettingsFolder());
    QFile file(settings::SettingsLocation());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three kinds of content: a section the calculator does not know, a valid choice of form, and
    // a count that is no number.
    const QByteArray newer = "[future]\nsound=chime\n[result]\ndisplay=decimals\ndecimals=ten\n";
    file.write(newer);
    file.close();
    form = std::make_unique<TForm1>(nullptr, std::string());
    Calculate("1234*1");
    EXPECT_EQ(Text("ResultOutput"), "1234.00") << "fixed decimals kept, two by default";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the same: reading a wrong value must not correct it on disk.
    EXPECT_EQ(file.readAll(), newer);
    file.close();
    // A change to another setting forces a save, which must leave both the unknown section and the
    // wrong count alone.
    form->findChild<QAction*>(QStringLiteral("AlwaysOnTopAction"))->trigger();
    // Loaded again, "ten" still counts as the default of two, and the chosen form holds.
    Settings expected = Decimals(2);
    expected.alwaysOnTop = true;
    EXPECT_EQ(settings::LoadSettings().settings, expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // (QSettings ends an INI file's lines with CR LF on Windows.)
    const QByteArray saved = file.readAll().replace("\r\n", "\n");
    EXPECT_TRUE(saved.contains("[future]\nsound=chime\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("decimals=ten\n")) << saved.toStdString();
}

}  // namespace

namespace {

TEST_F(SettingsTest, AChangeThatCannotBeSavedStillAppliesAndTheWindowSaysSo) {
    const LocaleScope locale("C");
    // A file where the settings folder should be: nothing can be written.
    form.reset();
    // The folder has to be gone before a file can take its name.
    QDir(SettingsFolder()).removeRecursively();
    {
        // The braces close the file at once; its mere presence keeps the folder from being
        // created. TearDown removes it.
        QFile blocker(SettingsFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    form = std::make_unique<TForm1>(nullptr, std::string());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Calculate("1234*1");
    QTest::keyClick(Find<QWidget>("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* window = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(window, nullptr);
    auto* notSaved = window->findChild<QLabel*>(QStringLiteral("SettingsNotSaved"));
    // Hidden until a save has failed.
    EXPECT_FALSE(notSaved->isVisible());
    // The capture spans both changes below, so a message repeated by the second would be caught.
    testing::internal::CaptureStderr();
    window->findChild<QCheckBox*>(QStringLiteral("Grouping"))->click();
    EXPECT_EQ(Text("ResultOutput"), "1,234") << "applied all the same";
    EXPECT_TRUE(notSaved->isVisible());
    EXPECT_EQ(notSaved->text(), SettingsNotSavedText(settings::SettingsLocation()));
    // A second failed save, which must not report again on stderr.
    window->findChild<QCheckBox*>(QStringLiteral("Grouping"))->click();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string saying = "could not be saved in ";
    // Equal first and last positions mean at most one occurrence. They are also equal when there
    // is none, so the next check asks for the message itself, with the file's path.
    EXPECT_EQ(said.find(saying), said.rfind(saying)) << said << "said once";
    EXPECT_NE(said.find(saying + settings::SettingsLocation().toStdString()), std::string::npos)
        << said;
    EXPECT_NE(said.find("the change applies until the calculator ends"), std::string::npos) << said;
}

}  // namespace
