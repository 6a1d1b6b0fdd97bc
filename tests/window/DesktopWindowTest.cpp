// What makes the window behave like a finished desktop application: its
// icon, its fixed size, the keys that close it, the help window and About,
// and Qt's own texts in Traditional Chinese.
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "FormFixture.h"
#include "identity/Identity.h"
#include "textfield/TextField.h"
#include "window/AppIcon.h"
#include "window/ErrorBox.h"

namespace {

TEST_F(FormTest, CarriesTheApplicationIcon) {
    // Its own icon, not one it would inherit from the application; it comes
    // just after the first paint.
    for (int waited = 0; !form->testAttribute(Qt::WA_SetWindowIcon) && waited < 2000;
         waited += 10) {
        QTest::qWait(10);
    }
    ASSERT_TRUE(form->testAttribute(Qt::WA_SetWindowIcon));
    const QIcon icon = form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
}

TEST(ApplicationIcon, TheCompiledCopyIsThePackagesImages) {
    // Without a desktop icon theme the compiled copy stands in for the files
    // the package installs, pixel for pixel (as a pixmap holds them,
    // premultiplied).
    ASSERT_TRUE(QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"));
    const QIcon icon = ApplicationIcon();
    for (const int size : {16, 32, 48, 64}) {
        const QImage installed = QImage(QStringLiteral(CALC_ICON_DIR "/%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(installed.size(), QSize(size, size));
        EXPECT_EQ(
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            installed)
            << size << ": run scripts/icon-pixels.py";
    }
}

TEST(ApplicationIcon, ADesktopThemesIconForTheIdComesFirst) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString theme = folder.filePath(QStringLiteral("Restyled"));
    ASSERT_TRUE(QDir().mkpath(theme + QStringLiteral("/32x32/apps")));
    QFile index(theme + QStringLiteral("/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=Restyled\nDirectories=32x32/apps\n\n"
        "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + QStringLiteral("/32x32/apps/%1.png").arg(calc::identity::kAppId)));

    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(QStringLiteral("Restyled"));
    const QImage shown = ApplicationIcon().pixmap(32, 32).toImage();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    EXPECT_EQ(shown.pixelColor(16, 16), QColor(Qt::red));
}

TEST_F(FormTest, CannotBeResizedOrMaximised) {
    const QSize size(284, 333);
    EXPECT_EQ(form->size(), size);
    EXPECT_EQ(form->minimumSize(), size);
    EXPECT_EQ(form->maximumSize(), size);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint);
    form->resize(150, 150);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), size);
    form->resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), size);
    for (const QScrollBar* bar : form->findChildren<QScrollBar*>()) {
        EXPECT_FALSE(bar->isVisible()) << "the layout always fits: no scroll bar";
    }
}

TEST_F(FormTest, CtrlQAndCtrlWCloseTheWindowFromAnyFocusHolder) {
    struct Case {
        int line;
        const char* holder;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Case cases[] = {
        {__LINE__, "InputSec", Qt::Key_Q, Qt::ControlModifier, true},
        {__LINE__, "InputSec", Qt::Key_W, Qt::ControlModifier, true},
        {__LINE__, "N7", Qt::Key_Q, Qt::ControlModifier, true},
        {__LINE__, "N7", Qt::Key_W, Qt::ControlModifier, true},
        {__LINE__, "N0", Qt::Key_W, Qt::ControlModifier, true},
        {__LINE__, "NCaculate", Qt::Key_Q, Qt::ControlModifier, true},
        // Escape and the plain letters keep their meaning: nothing.
        {__LINE__, "InputSec", Qt::Key_Escape, Qt::NoModifier, false},
        {__LINE__, "N7", Qt::Key_Escape, Qt::NoModifier, false},
        {__LINE__, "InputSec", Qt::Key_Q, Qt::NoModifier, false},
        {__LINE__, "InputSec", Qt::Key_W, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OpenFreshWindow();
        QWidget* holder = Find(c.holder);
        holder->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), holder);
        QTest::keyClick(holder, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(Text("InputSec"), QStringLiteral("0"));
    }
}

// The help window's key table: its keys column, split into the keys, by row.
std::vector<QStringList> KeyColumn(const QTableWidget& table) {
    std::vector<QStringList> keys;
    for (int row = 0; row < table.rowCount(); ++row) {
        keys.push_back(table.item(row, 0)->text().split(QStringLiteral("　")));
    }
    return keys;
}

TEST_F(FormTest, F1OpensTheHelpWindowWithEveryRoutedKey) {
    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("說明"));
    const auto* table = help->findChild<QTableWidget*>(QStringLiteral("KeyTable"));
    ASSERT_NE(table, nullptr);

    // Every key that presses a button, with the button it presses.
    struct Case {
        int line;
        const char* key;
        const char* button;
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
        {__LINE__, "０", "0"},
        {__LINE__, "９", "9"},
        {__LINE__, "＋", "+"},
        {__LINE__, "－", "-"},
        {__LINE__, "−", "-"},
        {__LINE__, "＊", "*"},
        {__LINE__, "×", "*"},
        {__LINE__, "／", "/"},
        {__LINE__, "÷", "/"},
        {__LINE__, "＾", "^"},
        {__LINE__, "（", "("},
        {__LINE__, "）", ")"},
        {__LINE__, "．", "."},
        {__LINE__, "＝", "="},
    };
    const std::vector<QStringList> keys = KeyColumn(*table);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString key = QString::fromUtf8(c.key);
        int found = -1;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (keys[static_cast<std::size_t>(row)].contains(key)) found = row;
        }
        ASSERT_NE(found, -1) << c.key << " is not listed";
        EXPECT_TRUE(table->item(found, 1)->text().contains(
            QStringLiteral("「%1」").arg(QString::fromUtf8(c.button))))
            << table->item(found, 1)->text().toStdString();
    }

    // And each key listed beside a button does press that button, typed into
    // a cleared entry (so no key sequence adds up to an error box).
    QStringList actions;
    for (int row = 0; row < table->rowCount(); ++row) actions.append(table->item(row, 1)->text());
    help->close();
    for (std::size_t row = 0; row < keys.size(); ++row) {
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (!actions[static_cast<int>(row)].contains(
                    QStringLiteral("「%1」").arg(button->text()))) {
                continue;
            }
            for (const QString& key : keys[row]) {
                ClickButtons("C");
                QSignalSpy clicks(button, &QPushButton::clicked);
                const QString text =
                    key == QStringLiteral("Backspace") ? QStringLiteral("\b") : key;
                SendKey(Find("InputSec"), 0, Qt::NoModifier, text);
                EXPECT_EQ(clicks.count(), 1) << key.toStdString();
            }
        }
    }
}

TEST_F(FormTest, HelpListsPasteCopyAndCloseAndEndsWithNameVersionLicence) {
    QTest::keyClick(Find("N7"), Qt::Key_F1);
    auto* help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    const auto* table = help->findChild<QTableWidget*>(QStringLiteral("KeyTable"));
    QStringList listed;
    for (int row = 0; row < table->rowCount(); ++row) listed.append(table->item(row, 0)->text());
    const QString all = listed.join(QLatin1Char(' '));
    const QKeySequence shortcuts[] = {
        QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Q),
        QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_F1)};
    for (const QKeySequence& key : shortcuts) {
        // As Qt names it to the user, in Chinese: "Shift+插入鍵 (Ins)".
        const QString name = key.toString(QKeySequence::NativeText);
        EXPECT_TRUE(all.contains(name)) << name.toStdString() << " in " << all.toStdString();
    }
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

TEST_F(FormTest, InTheHelpWindowCtrlWClosesItAndCtrlQTheCalculator) {
    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    QPointer<QWidget> help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    // As a click into it would; the offscreen platform activates nothing.
    QApplication::setActiveWindow(help);
    ASSERT_EQ(QApplication::activeWindow(), help);
    QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(help == nullptr || !help->isVisible()) << "Ctrl+W closes the help window";
    EXPECT_TRUE(form->isVisible()) << "and only it";

    QApplication::setActiveWindow(form.get());
    QTest::keyClick(Find("InputSec"), Qt::Key_F1);
    help = form->findChild<QWidget*>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    // As a click into it would; the offscreen platform activates nothing.
    QApplication::setActiveWindow(help);
    ASSERT_EQ(QApplication::activeWindow(), help);
    QTest::keyClick(help, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible()) << "Ctrl+Q in the help window closes the calculator";
}

// The texts of the menu a field opens, without mnemonics and shortcuts.
QStringList ContextMenuTexts(TextField* field) {
    const std::unique_ptr<QMenu> menu(field->CreateContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts.append(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    }
    return texts;
}

TEST_F(FormTest, EveryFieldsMenuOffersHelpAndAbout) {
    for (const char* name : {"InputSec", "States", "LOutput", "ResultOutput"}) {
        const QStringList texts = ContextMenuTexts(Find<TextField>(name));
        EXPECT_TRUE(texts.contains(QStringLiteral("說明"))) << name;
        EXPECT_TRUE(texts.contains(QStringLiteral("關於"))) << name;
    }
    const auto seen = CloseNextBox(form.get());
    const std::unique_ptr<QMenu> menu(Find<TextField>("States")->CreateContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("關於")) action->trigger();
    }
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, QStringLiteral("關於"));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("MIT")));
}

// Run under several locales (tests/window/CMakeLists.txt): Qt's own texts
// are Traditional Chinese under every one.
TEST_F(FormTest, ToolkitTextsReadTraditionalChinese) {
    const QStringList texts = ContextMenuTexts(Find<TextField>("InputSec"));
    // Qt's own items, as its zh_TW translation words them; a read-only field
    // offers no cut, paste or undo.
    EXPECT_EQ(texts.mid(0, 2), QStringList({QStringLiteral("複製(C)"), QStringLiteral("全部選擇")}))
        << texts.join(u'|').toStdString();
    QString okText;
    QTimer::singleShot(0, form.get(), [&okText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        okText = box->button(QMessageBox::Ok)->text().remove(QLatin1Char('&'));
        box->accept();
    });
    ShowApplicationBox(form.get(), QStringLiteral("x"));
    EXPECT_EQ(okText, QStringLiteral("確定"));
}

}  // namespace
