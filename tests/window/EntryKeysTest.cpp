// The entry's own keys: undo and redo, the recall of earlier entries, and
// Escape as "C" when chosen.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <map>

#include "SettingsFixture.h"
#include "textfield/TextField.h"

namespace {

using settings::Settings;

class EntryKeysTest : public FormTest {
protected:
    void SetUp() override { Open(Settings{}); }
    void TearDown() override {
        form.reset();
        WriteSettings(Settings{});
    }

    // A calculator started with `chosen` on disk and a history of its own,
    // `saved` lines of earlier runs in it.
    void Open(const Settings& chosen, const QByteArray& saved = {}) {
        form.reset();
        WriteSettings(chosen);
        QFile::remove(HistoryPath());
        if (!saved.isEmpty()) {
            QFile file(HistoryPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(saved);
        }
        form = std::make_unique<TForm1>(nullptr, HistoryPath().toStdString());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QString HistoryPath() const { return history.filePath(QStringLiteral("history.txt")); }

    void Paste(const QString& text) const {
        QApplication::clipboard()->setText(text);
        SendKey(Find<QWidget>("InputSec"), Qt::Key_V, Qt::ControlModifier);
    }

    // Presses `key` where the focus is, as the keyboard would: through the
    // window's shortcuts first.
    void Press(const char* focus, QKeyCombination key) const {
        QWidget* widget = Find<QWidget>(focus);
        widget->setFocus();
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
    }

    QTemporaryDir history;
};

TEST_F(EntryKeysTest, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesFromAnyControl) {
    struct Case {
        int line;
        const char* buttons;  // clicked first, after "C"
        const char* pasted;   // then pasted, unless empty
        const char* focus;
        std::vector<QKeyCombination> keys;
        const char* entry;
    };
    const QKeyCombination undo = Qt::CTRL | Qt::Key_Z;
    const QKeyCombination redo = Qt::CTRL | Qt::SHIFT | Qt::Key_Z;
    const QKeyCombination redoY = Qt::CTRL | Qt::Key_Y;
    const Case cases[] = {
        {__LINE__, "1 + 2", "", "InputSec", {undo}, "1+"},
        {__LINE__, "1 + 2", "", "N7", {undo, undo}, "1"},
        {__LINE__, "1 + 2", "", "InputSec", {undo, undo, redo}, "1+"},
        {__LINE__, "1 + 2", "", "NClearAll", {undo, redoY}, "1+2"},
        // "=" changes no entry: the undo takes back the "2".
        {__LINE__, "1 + 2 =", "", "InputSec", {undo}, "1+"},
        // C, BackSpace and a paste are each one change.
        {__LINE__, "1 + 2 C", "", "InputSec", {undo}, "1+2"},
        {__LINE__, "1 + 2 BS", "", "N5", {undo}, "1+2"},
        {__LINE__, "1 +", "(3*4)", "InputSec", {undo}, "1+"},
        {__LINE__, "1 +", "(3*4)", "InputSec", {undo, redo}, "1+(3*4)"},
        // A refused key is no change to undo.
        {__LINE__, "1 . 5 .", "", "InputSec", {undo}, "1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OpenFreshWindow();
        ClickButtons(c.buttons);
        if (*c.pasted != '\0') Paste(QString::fromLatin1(c.pasted));
        for (const QKeyCombination key : c.keys) Press(c.focus, key);
        EXPECT_EQ(Text("InputSec"), c.entry);
    }
}

TEST_F(EntryKeysTest, UndoAndRedoAreOnTheEntryFieldsMenuAndInTheHelp) {
    ClickButtons("1 + 2");
    const std::unique_ptr<QMenu> menu(Find<TextField>("InputSec")->CreateContextMenu());
    std::map<QString, QAction*> items;
    for (QAction* action : menu->actions()) items[action->text()] = action;
    ASSERT_TRUE(items.count(QStringLiteral("復原")));
    ASSERT_TRUE(items.count(QStringLiteral("重做")));
    EXPECT_EQ(items[QStringLiteral("復原")]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(items[QStringLiteral("復原")]->isShortcutVisibleInContextMenu());
    EXPECT_EQ(items[QStringLiteral("重做")]->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    items[QStringLiteral("復原")]->trigger();
    EXPECT_EQ(Text("InputSec"), "1+");
    items[QStringLiteral("重做")]->trigger();
    EXPECT_EQ(Text("InputSec"), "1+2");

    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    QStringList rows;
    for (const KeyHelpRow& row : HelpRows(*help)) {
        rows << row.keys + QStringLiteral(" → ") + row.action;
    }
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
          QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::Key_Up),
          QKeySequence(Qt::CTRL | Qt::Key_Down)}) {
        EXPECT_EQ(rows.filter(key.toString(QKeySequence::NativeText)).size(), 1)
            << key.toString().toStdString() << "\n"
            << rows.join(u'\n').toStdString();
    }
}

TEST_F(EntryKeysTest, CtrlUpAndCtrlDownRecallTheCalculationsEntriesWithoutTheWindow) {
    // One calculation of an earlier run in the file, two of this one.
    Open(Settings{}, "2027-01-03T10:00:00+00:00\t7*6\t7 6 *\t=\t42\n");
    ClickButtons("1 + 2 =");
    ClickButtons("C 3 * 4 =");
    ClickButtons("C 5");
    struct Case {
        int line;
        QKeyCombination key;
        const char* entry;
    };
    const Case cases[] = {
        {__LINE__, Qt::CTRL | Qt::Key_Up, "3*4"},
        {__LINE__, Qt::CTRL | Qt::Key_Up, "1+2"},
        {__LINE__, Qt::CTRL | Qt::Key_Up, "7*6"},
        // Past the oldest, nothing changes.
        {__LINE__, Qt::CTRL | Qt::Key_Up, "7*6"},
        {__LINE__, Qt::CTRL | Qt::Key_Down, "1+2"},
        {__LINE__, Qt::CTRL | Qt::Key_Down, "3*4"},
        {__LINE__, Qt::CTRL | Qt::Key_Down, "3*4"},
        // A recall is a change of the entry: undone back to what was typed.
        {__LINE__, Qt::CTRL | Qt::Key_Z, "1+2"},
        {__LINE__, Qt::CTRL | Qt::Key_Z, "7*6"},
        {__LINE__, Qt::CTRL | Qt::Key_Z, "1+2"},
        {__LINE__, Qt::CTRL | Qt::Key_Z, "3*4"},
        {__LINE__, Qt::CTRL | Qt::Key_Z, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Press("N5", c.key);
        EXPECT_EQ(Text("InputSec"), c.entry);
    }
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("HistoryWindow"))->isVisible());
    // After "=" the walk starts again from the newest, and the counters
    // are those typing the entry leaves: a point may follow.
    ClickButtons("=");
    Press("InputSec", Qt::CTRL | Qt::Key_Up);
    EXPECT_EQ(Text("InputSec"), "5");
    Press("InputSec", Qt::CTRL | Qt::Key_Up);
    EXPECT_EQ(Text("InputSec"), "3*4");
    ClickButtons(". 5 .");
    EXPECT_EQ(Text("InputSec"), "3*4.5");
}

TEST_F(EntryKeysTest, EscapeClearsFromAnyControlOnlyWhenChosen) {
    struct Case {
        int line;
        bool escapeClears;
        const char* focus;
        const char* entry;
    };
    const Case cases[] = {
        {__LINE__, true, "InputSec", "0"},  {__LINE__, true, "N7", "0"},
        {__LINE__, true, "NCaculate", "0"}, {__LINE__, false, "InputSec", "1+2"},
        {__LINE__, false, "N7", "1+2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings chosen;
        chosen.escapeClears = c.escapeClears;
        Open(chosen);
        ClickButtons("1 + 2");
        Press(c.focus, Qt::Key_Escape);
        EXPECT_EQ(Text("InputSec"), c.entry);
        EXPECT_TRUE(form->isVisible());
    }
    // Escape's clear is undone as C's is.
    Settings chosen;
    chosen.escapeClears = true;
    Open(chosen);
    ClickButtons("1 + 2");
    Press("N7", Qt::Key_Escape);
    Press("InputSec", Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(Text("InputSec"), "1+2");
}

TEST_F(EntryKeysTest, ARefusedKeySaysWhyAtTheEntryFieldOnlyWhenChosen) {
    struct Case {
        int line;
        bool explain;
        const char* buttons;  // clicked from "C"
        int key;              // then typed, or 0 ...
        const char* clicked;  // ... this button clicked
        const char* said;     // the tool tip and what a screen reader hears
    };
    const Case cases[] = {
        {__LINE__, true, "5 *", '-', "", "「-」不能接在「*」後面；負數請輸入 (-3)"},
        {__LINE__, true, "5 *", 0, "-", "「-」不能接在「*」後面；負數請輸入 (-3)"},
        {__LINE__, true, "( 5 )", '7', "", "「7」不能接在「)」後面"},
        {__LINE__, true, "1 . 5", '.', "", "「.」不能輸入：這個數已經有小數點"},
        {__LINE__, true, "5", 0, ")", "「)」不能輸入：沒有未配對的「(」"},
        // A key that worked, or a leading zero the rules ignore: no word.
        {__LINE__, true, "5", '+', "", ""},
        {__LINE__, true, "", '0', "", ""},
        // Off, as designed: silent.
        {__LINE__, false, "5 *", '-', "", ""},
        {__LINE__, false, "5", 0, ")", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Settings chosen;
        chosen.explainRefusals = c.explain;
        Open(chosen);
        ClickButtons(std::string("C ") + c.buttons);
        const QString entry = Text("InputSec");
        QToolTip::hideText();
        form->findChild<QWidget*>(QStringLiteral("Announcer"))->setAccessibleName({});
        if (c.key != 0) {
            QTest::keyClick(Find("InputSec"), static_cast<char>(c.key));
        } else {
            ClickButtons(c.clicked);
        }
        const QString said = QString::fromUtf8(c.said);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), said);
        EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("Announcer"))->accessibleName(), said);
        // Nothing else changed: no box, no field but the tip.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Text("States"), "");
        if (!said.isEmpty()) {
            EXPECT_EQ(Text("InputSec"), entry);
        }
    }
}

}  // namespace
