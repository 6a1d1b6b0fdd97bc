#include <QAction>
#include <QKeyEvent>
#include <QPushButton>

#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"
#include "ui_Unit1.h"
#include "window/DecimalSeparator.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowKeys.h"
#include "window/WindowTexts.h"

// ---- Key routing ----------------------------------------------------------
// Typed characters press buttons from wherever the focus is in the window:
// every control that can hold the focus routes the keys it receives. Their
// parents are not watched, so a key a control ignores and Qt passes up is
// not routed a second time.
void TForm1::WireKeys() {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(this);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A line edit claims Ctrl+H for itself (a backspace); the window's
    // history key wins, so the field never sees it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_H)) {
        return true;
    }
    // Copy and paste are handled for every control alike; the control's own
    // handling of those keys does nothing on a read-only field.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Enter as "=" is not passed on: the focused button is not pressed too.
        if (PressEqualsForEnter(key) || PressClearForEscape(key)) return true;
        if (!CopyOrPaste(watched, key)) {
            if (watched == ui->InputSec) {
                InputSecKeyPress(watched, key);
            } else if (watched == ui->N0) {
                N0KeyPress(watched, key);
            } else {
                PressButtonForKey(key);
            }
        }
    }
    // The key goes on to the control's own handling either way.
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window itself only when no control has the focus;
    // otherwise the control already routed them on their way up.
    if (focusWidget() == nullptr && !PressEqualsForEnter(*event) && !PressClearForEscape(*event) &&
        !CopyOrPaste(this, *event)) {
        FormKeyPress(this, *event);
    }
    QWidget::keyPressEvent(event);
}

void TForm1::InputSecKeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }
void TForm1::N0KeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }
void TForm1::FormKeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }

void TForm1::PressButtonForKey(const QKeyEvent& key) {
    // Shortcuts such as Ctrl+C keep their own meaning in the fields.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    if (IsKeypadDecimalKey(key)) {
        ui->NPoint->click();
        return;
    }
    const QString text = key.text();
    if (text.size() != 1) return;
    const char32_t typed = AsPointIfSeparator(text[0].unicode(), LocaleDecimalSeparator());
    if (QPushButton* button = ButtonForCharacter(calc::KeyOfCharacter(typed))) button->click();
}

QPushButton* TForm1::ButtonForCharacter(char c) const {
    // A typed character is the symbol of its button; "c" clears as "C" does.
    if (c == '\0') return nullptr;
    if (c == 'c') c = calc::kClearCommand;
    for (const Binding& binding : Bindings()) {
        if (binding.symbol == c) return (*ui).*binding.button;
    }
    return nullptr;
}

// The window's own keys, as actions of the window so they act from whichever
// control has the focus, and so the help lists them.
void TForm1::WireWindowKeys() {
    // Quitting closes this window, which ends the program, also from the
    // help or the history window.
    auto* quit = new QAction(QuitActionText(), this);
    quit->setShortcuts(QuitKeys());
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setStatusTip(QuitHelpText());
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    auto* closeWindow = new QAction(CloseActionText(), this);
    closeWindow->setShortcuts(CloseKeys());
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    closeWindow->setStatusTip(CloseHelpText());
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);
    addAction(closeWindow);
}
