/*
 * Builds the widget tree at fixed places and returns it hidden, for the caller to show. The
 * returned pointer owns the window; everything inside is freed through Qt's parent chain.
 */
#include "BareWindow.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

std::unique_ptr<QWidget> BareWindow() {
    auto window = std::make_unique<QWidget>();
    // The font the layout named at first, kept so the floor stays put.
    window->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    window->setWindowTitle(QStringLiteral("計算機"));
    auto* layout = new QVBoxLayout(window.get());
    auto* scroller = new QScrollArea(window.get());
    layout->addWidget(scroller);
    auto* client = new QWidget;
    // No layout manages client's children, so this minimum is what gives it a size.
    client->setMinimumSize(281, 329);
    const QString captions[] = {QStringLiteral("請輸入算式　"), QStringLiteral("狀態    "),
                                QStringLiteral("後序表示法    "), QStringLiteral("運算值　")};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(captions[i], client);
        label->setGeometry(0, 40 * i, 72, 13);
        auto* field = new QLineEdit(QStringLiteral("0"), client);
        field->setGeometry(0, 40 * i + 16, 281, 21);
        field->setReadOnly(true);
        label->setBuddy(field);
    }
    auto* panel = new QFrame(client);
    panel->setGeometry(0, 168, 281, 161);
    for (int box = 0; box < 2; ++box) {
        auto* group = new QGroupBox(panel);
        group->setGeometry(8 + 136 * box, 8, 129, 145);
        for (int i = 0; i < (box == 0 ? 11 : 10); ++i) {
            auto* button = new QPushButton(QString::number(i), group);
            // Three to a row: button 10 lands in column 1, row 3, at x 48 and y 112, ending at 137
            // of the box's 145.
            button->setGeometry(8 + 40 * (i % 3), 16 + 32 * (i / 3), 33, 25);
        }
    }
    // client has no parent until the scroll area takes ownership here.
    scroller->setWidget(client);
    window->resize(284, 333);
    return window;
}
