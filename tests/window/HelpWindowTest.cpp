// The help window (F1): the how-to at its top, every key in a list the
// keyboard walks, rows that follow the settings, and a window that fits the
// screen it opens on.
#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <map>
#include <vector>

#include "SettingsFixture.h"
#include "identity/Identity.h"
#include "window/HelpWindow.h"

namespace {

class HelpTest : public FormTest {
protected:
    void SetUp() override {
        WriteSettings(settings::Settings{});
        FormTest::SetUp();
    }
    void TearDown() override {
        FormTest::TearDown();
        WriteSettings(settings::Settings{});
    }

    QWidget* OpenHelp(const char* from = "InputSec") {
        QTest::keyClick(Find(from), Qt::Key_F1);
        auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
        EXPECT_NE(help, nullptr);
        return help;
    }
};

// The keys of a row one by one, a range of digits as the digits: "0–9　."
// is 0, 1 ... 9 and ".".
QStringList KeysOf(const KeyHelpRow& row) {
    QStringList keys;
    for (const QString& key : row.keys.split(QStringLiteral("　"))) {
        if (key == QStringLiteral("0–9") || key == QStringLiteral("０–９")) {
            const char16_t zero = key.front().unicode();
            for (char16_t digit = zero; digit < zero + 10; ++digit) keys.append(QChar(digit));
        } else {
            keys.append(key);
        }
    }
    return keys;
}

TEST_F(HelpTest, ListsEveryRoutedKeyOnceOnTwoRowsAndEachPressesItsButton) {
    QWidget* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("說明"));
    const QList<KeyHelpRow> rows = HelpRows(*help);

    // Every key that presses a button, with the button it presses; a
    // full-width form (a reader says "0" for "０" too) on the one row of
    // them all.
    struct Case {
        int line;
        const char* key;
        const char* button;  // nullptr: the full-width row
    };
    const Case cases[] = {
        {__LINE__, "Backspace", "BackSpace"},
        {__LINE__, "(", "("},
        {__LINE__, ")", ")"},
        {__LINE__, "*", "*"},
        {__LINE__, "+", "+"},
        {__LINE__, "-", "-"},
        {__LINE__, ".", "."},
        {__LINE__, "/", "/"},
        {__LINE__, "0", "0"},
        {__LINE__, "5", "5"},
        {__LINE__, "9", "9"},
        {__LINE__, "=", "="},
        {__LINE__, "C", "C"},
        {__LINE__, "c", "C"},
        {__LINE__, "^", "^"},
        {__LINE__, "−", "-"},
        {__LINE__, "×", "*"},
        {__LINE__, "÷", "/"},
        {__LINE__, "０", nullptr},
        {__LINE__, "９", nullptr},
        {__LINE__, "＋", nullptr},
        {__LINE__, "（", nullptr},
        {__LINE__, "＝", nullptr},
        {__LINE__, "．", nullptr},
    };
    std::map<QString, int> rowOfKey;
    for (int row = 0; row < rows.size(); ++row) {
        for (const QString& key : KeysOf(rows[row])) {
            EXPECT_EQ(rowOfKey.count(key), 0U) << key.toStdString() << " is listed twice";
            rowOfKey[key] = row;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto found = rowOfKey.find(QString::fromUtf8(c.key));
        ASSERT_NE(found, rowOfKey.end()) << c.key << " is not listed";
        const KeyHelpRow& row = rows[found->second];
        if (c.button == nullptr) {
            EXPECT_TRUE(row.action.contains(QStringLiteral("全形"))) << row.action.toStdString();
        } else if (QString::fromUtf8(c.key) == QString::fromUtf8(c.button)) {
            EXPECT_EQ(row.action, QStringLiteral("按同名的按鈕"));
        } else {
            // The other names, and the buttons they press in the same order.
            const qsizetype at = KeysOf(row).indexOf(QString::fromUtf8(c.key));
            const QStringList buttons =
                row.action.section(QStringLiteral("按"), 1).split(QStringLiteral("、"));
            ASSERT_LT(at, buttons.size()) << row.action.toStdString();
            EXPECT_EQ(buttons[at], QStringLiteral("「%1」").arg(QString::fromUtf8(c.button)));
        }
    }
    // Digits and operators share their rows instead of one row each.
    EXPECT_EQ(rowOfKey["0"], rowOfKey["9"]);
    EXPECT_EQ(rowOfKey["0"], rowOfKey["+"]);
    EXPECT_EQ(rowOfKey["c"], rowOfKey["×"]);

    // And each key of those rows does press what its row says, typed into a
    // cleared entry (so no key sequence adds up to an error box).
    help->close();
    for (const Case& c : cases) {
        if (c.button == nullptr) continue;
        SCOPED_TRACE(c.line);
        QPushButton* button = ButtonByCaption(c.button);
        ASSERT_NE(button, nullptr);
        ClickButtons("C");
        QSignalSpy clicks(button, &QPushButton::clicked);
        const QString key = QString::fromUtf8(c.key);
        SendKey(Find("InputSec"), 0, Qt::NoModifier,
                key == QStringLiteral("Backspace") ? QStringLiteral("\b") : key);
        EXPECT_EQ(clicks.count(), 1) << c.key;
    }
}

// The help's rows, each key (as Qt names it to the user) with what it does.
std::multimap<QString, QString> KeyRows(const QList<KeyHelpRow>& rows) {
    std::multimap<QString, QString> keys;
    for (const KeyHelpRow& row : rows) {
        for (const QString& key : row.keys.split(QStringLiteral("、"))) {
            keys.emplace(key, row.action);
        }
    }
    return keys;
}

TEST_F(HelpTest, ListsEveryWindowsKeysAndEndsWithNameVersionLicence) {
    QWidget* help = OpenHelp("N7");
    ASSERT_NE(help, nullptr);
    const std::multimap<QString, QString> rows = KeyRows(HelpRows(*help));
    struct Case {
        int line;
        QKeySequence key;
        const char* does;  // part of what the row says
    };
    const Case cases[] = {
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_V), "貼上算式"},
        {__LINE__, QKeySequence(Qt::SHIFT | Qt::Key_Insert), "貼上算式"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_C), "沒有選取時複製運算值"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_Insert), "沒有選取時複製運算值"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_H), "開啟歷史紀錄視窗"},
        {__LINE__, QKeySequence(Qt::Key_F1), "本說明"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_Q), "結束程式"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_W), "關閉所在的視窗"},
        {__LINE__, QKeySequence(Qt::CTRL | Qt::Key_Comma), "開啟設定視窗"},
        {__LINE__, QKeySequence(Qt::Key_Return), "歷史紀錄視窗中：叫回算式"},
        {__LINE__, QKeySequence(Qt::Key_Enter), "歷史紀錄視窗中：叫回算式"},
        {__LINE__, QKeySequence(Qt::Key_Insert), "歷史紀錄視窗中：插入結果"},
        {__LINE__, QKeySequence(Qt::Key_Delete), "歷史紀錄視窗中：刪除"},
        {__LINE__, QKeySequence(Qt::Key_Escape), "歷史紀錄視窗中：關閉"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // As Qt names it to the user, in Chinese: "Shift+插入鍵 (Ins)".
        const QString name = c.key.toString(QKeySequence::NativeText);
        QStringList listed;
        for (auto [row, end] = rows.equal_range(name); row != end; ++row) listed << row->second;
        EXPECT_TRUE(listed.filter(QString::fromUtf8(c.does)).size() == 1)
            << name.toStdString() << ": " << listed.join(u'|').toStdString();
    }
    // (That keys no keyboard has, F16 and F18, are left out is checked on
    // X11, where Qt binds them: tests/realwindow/accessibility_tree.py.)
    const QString about = help->findChild<QLabel*>(QStringLiteral("AboutLabel"))->text();
    for (const char* part : {calc::identity::kVersion, "MIT"}) {
        EXPECT_TRUE(about.contains(QString::fromLatin1(part))) << part;
    }
    // No link until the project has a homepage that resolves.
    EXPECT_FALSE(about.contains(QStringLiteral("href"), Qt::CaseInsensitive))
        << about.toStdString();
    // A second F1 brings the same window forward instead of a second one.
    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    EXPECT_EQ(form->findChildren<QWidget*>(QStringLiteral("HelpWindow")).size(), 1);
}

TEST_F(HelpTest, OpensWithAHowToAboveTheKeys) {
    QWidget* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    const auto* howTo = help->findChild<QLabel*>(QStringLiteral("HowToLabel"));
    ASSERT_NE(howTo, nullptr);
    const auto* list = help->findChild<QListWidget*>(QStringLiteral("KeyList"));
    ASSERT_NE(list, nullptr);
    EXPECT_LT(howTo->geometry().bottom(), list->geometry().top());
    // What a newcomer needs first, in the window's words.
    for (const char* part :
         {"請輸入算式", "狀態", "後序表示法", "運算值", "1,2,+,,3,*,", "(-3)", "沒有作用",
          "右鍵選單", "Shift+F10", "歷史紀錄", "設定", "視窗置頂", "說明"}) {
        EXPECT_TRUE(howTo->text().contains(QString::fromUtf8(part))) << part;
    }
    // Tab reaches it, so a screen reader can read it line by line.
    EXPECT_TRUE(howTo->focusPolicy() & Qt::TabFocus);
}

// Whether `inner` (in `widget`'s coordinates) is inside what `window` shows.
bool ShownWhole(const QWidget& window, const QWidget& widget, const QRect& inner) {
    const QRect inWindow(widget.mapTo(&window, inner.topLeft()), inner.size());
    return window.rect().contains(inWindow);
}

// Each row is reached from the first by Down and read as "keys：action",
// scrolled into view when it is current; Home and End reach the ends.
void ExpectEveryRowReachableByKeyboard(QWidget& help) {
    auto* list = help.findChild<QListWidget*>(QStringLiteral("KeyList"));
    ASSERT_NE(list, nullptr);
    const QList<KeyHelpRow> rows = HelpRows(help);
    ASSERT_EQ(list->count(), rows.size());
    EXPECT_TRUE(list->hasFocus()) << "the rows have the focus when the help opens";
    EXPECT_EQ(list->currentRow(), 0);
    QAccessibleInterface* listReader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(listReader, nullptr);
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        if (row > 0) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentRow(), row);
        const QRect shown = list->visualItemRect(list->currentItem());
        EXPECT_TRUE(list->viewport()->rect().contains(shown));
        EXPECT_TRUE(ShownWhole(help, *list->viewport(), shown));
        QAccessibleInterface* cell = listReader->child(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name),
                  rows[row].keys + QStringLiteral("：") + rows[row].action);
    }
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), rows.size() - 1);
}

TEST_F(HelpTest, FitsTheScreenItOpensOnWithEveryRowAndLineReachable) {
    // Run again on a 1366×768 screen and on a 1920×1080 one at scale 2
    // (tests/window/CMakeLists.txt).
    QWidget* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(help->frameGeometry()))
        << "help " << help->frameGeometry().width() << "×" << help->frameGeometry().height()
        << " at " << help->frameGeometry().x() << "," << help->frameGeometry().y() << " on "
        << screen.width() << "×" << screen.height();
    // The how-to and the name, version and licence whole, not cut.
    for (const char* name : {"HowToLabel", "AboutLabel"}) {
        SCOPED_TRACE(name);
        const auto* label = help->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(ShownWhole(*help, *label, label->rect()));
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
    ExpectEveryRowReachableByKeyboard(*help);
}

TEST_F(HelpTest, TheEnterRowFollowsEnterCalculates) {
    QWidget* help = OpenHelp();
    ASSERT_NE(help, nullptr);
    const auto enterRow = [help] {
        for (const KeyHelpRow& row : HelpRows(*help)) {
            if (row.keys.startsWith(QStringLiteral("Enter"))) return row;
        }
        return KeyHelpRow{};
    };
    EXPECT_EQ(enterRow().keys, QStringLiteral("Enter、空白鍵"));
    EXPECT_EQ(enterRow().action, QStringLiteral("按有焦點的按鈕"));

    // Changed while the help is open, as the settings window changes it.
    QTest::keyClick(Find("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* settingsWindow = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    auto* enterCalculates =
        settingsWindow->findChild<QCheckBox*>(QStringLiteral("EnterCalculates"));
    ASSERT_NE(enterCalculates, nullptr);
    enterCalculates->click();
    EXPECT_TRUE(enterRow().action.contains(QStringLiteral("按「=」")))
        << enterRow().action.toStdString();
    EXPECT_FALSE(enterRow().keys.contains(QStringLiteral("空白鍵")));
    bool spaceRow = false;
    for (const KeyHelpRow& row : HelpRows(*help)) {
        spaceRow |=
            row.keys == QStringLiteral("空白鍵") && row.action == QStringLiteral("按有焦點的按鈕");
    }
    EXPECT_TRUE(spaceRow);
    enterCalculates->click();
    EXPECT_EQ(enterRow().keys, QStringLiteral("Enter、空白鍵"));
}

TEST_F(HelpTest, EachFieldsToolTipNamesItsMenu) {
    struct Case {
        int line;
        const char* field;
        std::vector<const char*> items;
    };
    const std::vector<const char*> windows = {"歷史紀錄…", "設定…", "視窗置頂", "說明", "關於"};
    const Case cases[] = {
        {__LINE__, "InputSec", {"貼上"}},
        {__LINE__, "States", {}},
        {__LINE__, "LOutput", {}},
        {__LINE__, "ResultOutput", {"複製結果"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString tip = Find(c.field)->toolTip();
        EXPECT_TRUE(tip.contains(QStringLiteral("右鍵")) &&
                    tip.contains(QStringLiteral("Shift+F10")))
            << tip.toStdString();
        std::vector<const char*> items = c.items;
        items.insert(items.end(), windows.begin(), windows.end());
        for (const char* item : items) {
            EXPECT_TRUE(tip.contains(QString::fromUtf8(item)))
                << item << " in " << tip.toStdString();
        }
    }
}

TEST_F(HelpTest, ShiftF10AndTheMenuKeyOpenTheFieldsMenuWithAnItemCurrent) {
    struct Case {
        int line;
        const char* field;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {__LINE__, "InputSec", Qt::Key_F10, Qt::ShiftModifier},
        {__LINE__, "ResultOutput", Qt::Key_F10, Qt::ShiftModifier},
        {__LINE__, "InputSec", Qt::Key_Menu, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QWidget* field = Find(c.field);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        if (c.key == Qt::Key_Menu) {
            // The platform turns the Menu key into this event (at the mouse
            // pointer), with no key event for the field.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      field->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(field, &menuKey);
        } else {
            QTest::keyClick(field, static_cast<Qt::Key>(c.key), c.modifiers);
        }
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        ASSERT_NE(menu->activeAction(), nullptr) << "an item is current";
        EXPECT_FALSE(menu->activeAction()->isSeparator());
        EXPECT_TRUE(menu->activeAction()->isEnabled());
        EXPECT_TRUE(menu->geometry().top() >= field->mapToGlobal(QPoint(0, 0)).y())
            << "below the field it belongs to";
        menu->close();
        EXPECT_EQ(Text("InputSec"), "0") << "nothing was pressed";
    }
    // A plain F10 opens nothing.
    QTest::keyClick(Find("InputSec"), Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(HelpTest, SettingsOpenBesideTheCalculator) {
    // Also run on a 1366×768 screen (tests/window/CMakeLists.txt).
    QTest::keyClick(Find("InputSec"), Qt::Key_Comma, Qt::ControlModifier);
    auto* settingsWindow = form->findChild<QDialog*>(QStringLiteral("SettingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow));
    const QRect screen = form->screen()->availableGeometry();
    const QRect calculator = form->frameGeometry();
    const QRect settingsFrame = settingsWindow->frameGeometry();
    EXPECT_TRUE(screen.contains(settingsFrame));
    const int width = settingsFrame.width();
    const bool room =
        screen.right() - calculator.right() > width || calculator.left() - screen.left() > width;
    if (room) {
        EXPECT_FALSE(settingsFrame.intersects(calculator))
            << "settings at " << settingsFrame.x() << "," << settingsFrame.y()
            << " over the calculator";
    }
    // A screen this test runs on has room, on the right or the left.
    EXPECT_TRUE(room || screen.width() < 1000);
}

}  // namespace
