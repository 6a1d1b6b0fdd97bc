// What assistive technology is told, asked in-process (the real AT-SPI tree
// is read from outside in tests/realwindow/accessibility_tree.py).
#include <QAccessible>
#include <QLabel>

#include "FormFixture.h"

namespace {

// What the window last announced to a screen reader. (That the announcement
// is raised as an event Orca speaks is tested from outside, in
// tests/realwindow/screen_reader.py: offscreen, Qt raises no events.)
QString Announced(const QWidget& form) {
    auto* announcer = form.findChild<QWidget*>(QStringLiteral("Announcer"));
    // The markers in brackets turn a missing announcer or a wrong role into a readable mismatch in
    // the caller's comparison.
    if (announcer == nullptr) return QStringLiteral("(no announcer)");
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    if (notification->role() != QAccessible::Notification)
        return QStringLiteral("(no notification)");
    return notification->text(QAccessible::Name);
}

TEST_F(FormTest, EqualsAnnouncesTheResultOrTheStatusWithoutMovingTheFocus) {
    struct Case {
        int line;
        const char* keys;
        const char* announced;
    };
    // A result and a status each carry their own prefix. The last row has no "=", so nothing may
    // be announced.
    const Case cases[] = {
        {__LINE__, "C 7 * 6 =", "運算值：42"},
        {__LINE__, "C 1 + =", "狀態：算式不完整！"},
        {__LINE__, "C 2 ^ 1 0 =", "運算值：1024"},
        {__LINE__, "C 1 +", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Find("InputSec")->setFocus();
        // Emptied before each row, so an announcement left by the row before cannot pass for a new
        // one, and the last row can show that none was made.
        form->findChild<QWidget*>(QStringLiteral("Announcer"))->setAccessibleName({});
        // The spaces only separate the keys: "2 ^ 1 0" is typed as four keys and makes 2^10 =
        // 1024.
        for (const QString& key : QString::fromLatin1(c.keys).split(QLatin1Char(' '))) {
            // The key code is 0, so the text alone has to identify the key.
            SendKey(Find("InputSec"), 0, Qt::NoModifier, key);
        }
        EXPECT_EQ(Announced(*form), QString::fromUtf8(c.announced));
        EXPECT_EQ(QApplication::focusWidget(), Find("InputSec"));
    }
}

TEST_F(FormTest, WindowsAreFramesAndButtonsCarryTheirKeys) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("計算機"));
    struct Case {
        int line;
        const char* button;
        const char* name;
        const char* key;
    };
    // The spoken name is often not the caption: "+" is read as a word, while the key a user
    // presses is given separately as the accelerator.
    const Case cases[] = {
        {__LINE__, "N7", "7", "7"},
        {__LINE__, "NPlus", "加", "+"},
        {__LINE__, "NCaculate", "等於", "="},
        {__LINE__, "NClearAll", "清除", "C"},
        {__LINE__, "NBackSpace", "退格", "BackSpace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Find(c.button));
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(button->text(QAccessible::Accelerator), QString::fromLatin1(c.key));
        QAccessibleActionInterface* actions = button->actionInterface();
        ASSERT_NE(actions, nullptr);
        // Checked before the bindings are asked for, since they are looked up by this action's
        // name.
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_TRUE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction())
                        .join(QString())
                        .endsWith(QString::fromLatin1(c.key)));
    }
    // Pressed by a screen reader as by a click.
    QAccessible::queryAccessibleInterface(Find("N7"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The entry was untouched until now, so the "7" takes the place of the start text "0".
    EXPECT_EQ(Text("InputSec"), QStringLiteral("7"));
    for (const char* caption : {"Label4", "Label2", "Label1", "Label3"}) {
        const QString name =
            QAccessible::queryAccessibleInterface(Find(caption))->text(QAccessible::Name);
        // Trimming must change nothing, so blanks around a caption would fail here even though
        // they are hard to see on screen.
        EXPECT_EQ(name, name.trimmed()) << caption << ": no padding";
        EXPECT_FALSE(name.isEmpty()) << caption;
    }
}

}  // namespace
