#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;

// What assistive technology (a screen reader, over AT-SPI on Linux) is told
// about the windows beyond what Qt tells it by itself.

// Makes every top-level window that is a plain QWidget (the calculator, the
// history window) a frame named by its title, as other desktop programs'
// windows are, rather than Qt's anonymous "filler"; gives buttons marked with
// SetButtonKey their key; safe to call more than once.
void InstallWindowAccessibility();

// `button` tells assistive technology that the key named `key` (as the
// keyboard names it: "7", "+", "BackSpace") presses it: its press action's
// key binding and its accelerator.
void SetButtonKey(QAbstractButton& button, const QString& key);

// Speaks a short message without moving the focus: a screen reader announces
// a notification as it appears, as it does a desktop notification. The
// widget itself is never shown; its name is the last message.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    // Announces `message`, also when it is the same as the last one.
    void Announce(const QString& message);
};
