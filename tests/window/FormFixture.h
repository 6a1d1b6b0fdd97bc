#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <sstream>

#include "window/Unit1.h"

// A freshly created, shown and active calculator window.
class FormTest : public testing::Test {
protected:
    void SetUp() override {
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
