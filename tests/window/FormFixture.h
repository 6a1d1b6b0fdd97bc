#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <sstream>

#include "window/Unit1.h"

// Sends a key press and its release to `target`, as the keyboard would.
inline void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers,
                    const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// The window's locale for the life of the scope.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~LocaleScope() { QLocale::setDefault(QLocale::system()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
};

// What an error box showed, read while it is open and then closed with OK.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Arms a one-shot look at the next modal box: it records it and presses OK.
inline std::shared_ptr<SeenBox> CloseNextBox(QObject* context) {
    auto seen = std::make_shared<SeenBox>();
    QTimer::singleShot(0, context, [seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        *seen = {true, box->windowTitle(), box->text(), box->icon(),
                 static_cast<int>(box->buttons().size())};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    return seen;
}

// A freshly created, shown and active calculator window.
// Answers the next question box with `answer`, and keeps its text.
inline std::shared_ptr<QString> AnswerNextQuestion(QObject* context,
                                                   QMessageBox::StandardButton answer) {
    auto text = std::make_shared<QString>();
    QTimer::singleShot(0, context, [text, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        *text = box->text();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    return text;
}

class FormTest : public testing::Test {
protected:
    void SetUp() override { OpenFreshWindow(); }

    // Replaces the window with a new one, in the start state.
    void OpenFreshWindow() {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override { form.reset(); }

    template <class W = QWidget>
    W* Find(const char* name) const {
        W* widget = form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString Text(const char* field) const { return Find<QLineEdit>(field)->text(); }

    // Opens `field`'s menu as a right click does and triggers its item
    // `item`; false when the menu or the item is not there.
    bool ChooseFromMenu(const char* field, const QString& item) const {
        auto* edit = Find<QWidget>(field);
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return false;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == item) chosen = action;
        }
        if (chosen != nullptr) chosen->trigger();
        menu->close();
        return chosen != nullptr;
    }

    // A result text as the window writes it in the caller's locale: "0.25"
    // reads "0,25" under a comma locale.
    static QString Shown(const char* result) {
        return QString::fromLatin1(result).replace(QLatin1Char('.'),
                                                   QLocale::system().decimalPoint());
    }

    // Clicks space-separated buttons by caption ("1 + BS =", BS for BackSpace).
    void ClickButtons(const std::string& captions) const {
        std::istringstream in(captions);
        for (std::string caption; in >> caption;) {
            QPushButton* button = ButtonByCaption(caption == "BS" ? "BackSpace" : caption);
            ASSERT_NE(button, nullptr) << caption;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    QPushButton* ButtonByCaption(const std::string& caption) const {
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            if (button->text().toStdString() == caption) return button;
        }
        return nullptr;
    }

    std::unique_ptr<TForm1> form;
};
