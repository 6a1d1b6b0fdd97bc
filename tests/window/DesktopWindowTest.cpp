// What makes the window behave like a finished desktop application: its
// icon, its size, the keys that close it, the help window and About,
// and Qt's own texts in Traditional Chinese.
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <map>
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
            << size;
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

// Every control's place in the window, by name.
std::map<QString, QPoint> Places(const QWidget& form) {
    std::map<QString, QPoint> places;
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        // Qt's own parts (the scroll bars' frames) come and go.
        const QString name = control->objectName();
        if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_")) && control->isVisible()) {
            places[control->objectName()] = control->mapTo(&form, QPoint(0, 0));
        }
    }
    return places;
}

bool ScrollBarShown(const QWidget& form, Qt::Orientation orientation) {
    for (const QScrollBar* bar : form.findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation && bar->isVisible()) return true;
    }
    return false;
}

// Also run at other scale factors (tests/window/CMakeLists.txt): sizes are in
// device-independent pixels, the same at each.
TEST_F(FormTest, ResizesScrollingWhenSmallerWithControlsInPlaceWhenLarger) {
    EXPECT_EQ(form->size(), QSize(284, 333)) << "the layout's size";
    EXPECT_EQ(form->pos(), QPoint(194, 108)) << "the stored place";
    for (const Qt::WindowType box : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                     Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint}) {
        EXPECT_TRUE(form->windowFlags() & box) << box;
    }
    EXPECT_FALSE(ScrollBarShown(*form, Qt::Horizontal));
    EXPECT_FALSE(ScrollBarShown(*form, Qt::Vertical));
    const std::map<QString, QPoint> first = Places(*form);
    ASSERT_TRUE(first.count(QStringLiteral("NBackSpace")));
    EXPECT_EQ(first.at(QStringLiteral("InputSec")), QPoint(0, 16));

    struct Case {
        int line;
        QSize size;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        {__LINE__, {800, 600}, false, false}, {__LINE__, {150, 150}, true, true},
        {__LINE__, {400, 200}, false, true},  {__LINE__, {200, 400}, true, false},
        {__LINE__, {284, 333}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        form->resize(c.size);
        QApplication::processEvents();
        EXPECT_EQ(form->size(), c.size);
        EXPECT_EQ(ScrollBarShown(*form, Qt::Horizontal), c.horizontal);
        EXPECT_EQ(ScrollBarShown(*form, Qt::Vertical), c.vertical);
        // Every control is where it was at the first size (scrolled to the
        // top left, when it scrolls).
        EXPECT_EQ(Places(*form), first);
    }
    form->showMaximized();
    QApplication::processEvents();
    EXPECT_EQ(Places(*form), first) << "maximised, the controls stay at the top left";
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

TEST_F(FormTest, MenuItemsShowTheirKeys) {
    struct Case {
        int line;
        const char* field;
        const char* item;
        QKeySequence key;
    };
    const Case cases[] = {
        {__LINE__, "InputSec", "貼上", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {__LINE__, "ResultOutput", "複製結果", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {__LINE__, "States", "說明", QKeySequence(Qt::Key_F1)},
        {__LINE__, "LOutput", "歷史紀錄…", QKeySequence(Qt::CTRL | Qt::Key_H)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::unique_ptr<QMenu> menu(Find<TextField>(c.field)->CreateContextMenu());
        const QAction* found = nullptr;
        for (const QAction* action : menu->actions()) {
            if (action->text() == QString::fromUtf8(c.item)) found = action;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->shortcut(), c.key);
        EXPECT_TRUE(found->isShortcutVisibleInContextMenu());
        // And a screen reader is told the key with the item.
        QAccessibleInterface* item = nullptr;
        QAccessibleInterface* menuItems = QAccessible::queryAccessibleInterface(menu.get());
        for (int i = 0; i < menuItems->childCount(); ++i) {
            if (menuItems->child(i)->text(QAccessible::Name) == QString::fromUtf8(c.item)) {
                item = menuItems->child(i);
            }
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Accelerator), c.key.toString());
    }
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
