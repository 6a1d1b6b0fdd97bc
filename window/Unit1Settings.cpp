#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include "settings/Settings.h"
#include "settings/UserSettings.h"
#include "textfield/TextField.h"
#include "ui_Unit1.h"
#include "window/HelpWindow.h"
#include "window/HistoryWindow.h"
#include "window/LocaleGrouping.h"
#include "window/ResultShown.h"
#include "window/SettingsWindow.h"
#include "window/StepsWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WhenPaintedAndIdle.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

using unit1::FromUtf8;

namespace {

// Keeps `window` above others or not, without creating its native window
// again: focus stays where it was and the window where it is.
void KeepOnTop(QWidget& window, bool onTop) {
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == window.windowFlags()) return;
    // This changes only the widget's own record of its flags, so an existing native window must be
    // given them separately below. Without one yet, the record alone is enough.
    window.overrideWindowFlags(flags);
    if (QWindow* native = window.windowHandle()) native->setFlags(flags);
}

}  // namespace

void TForm1::WireSettings() {
    // Ctrl+, from any control of the window, and on the fields' menus.
    settingsAction->setObjectName(QStringLiteral("SettingsAction"));
    settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settingsAction->setShortcutContext(Qt::WindowShortcut);
    settingsAction->setStatusTip(SettingsHelpText());
    // A shortcut works only while its action belongs to a widget; adding it here covers the whole
    // window.
    addAction(settingsAction);
    connect(settingsAction, &QAction::triggered, this, &TForm1::ShowSettingsWindow);
    alwaysOnTopAction->setObjectName(QStringLiteral("AlwaysOnTopAction"));
    alwaysOnTopAction->setCheckable(true);
    connect(alwaysOnTopAction, &QAction::toggled, this, [this](bool onTop) {
        settings::Settings changed = userSettings->Current();
        changed.alwaysOnTop = onTop;
        userSettings->Change(changed);
    });
    historyWindow->UseSettings(*userSettings);
    connect(userSettings, &UserSettings::Changed, this, &TForm1::ApplySettings);
    // A selection of the result field is copied without its digit groups.
    ui->ResultOutput->SetCopyFilter([this](const QString& selected) {
        // Looked up at each copy, so a changed setting counts at once: with grouping on and "," as
        // separator, "1,234" is copied as "1234".
        const QString separator = QString::fromStdString(LocaleGroupSeparator());
        QString copied = selected;
        if (userSettings->Current().grouping && !separator.isEmpty()) copied.remove(separator);
        return copied;
    });
    // Read once the window has painted; whatever needs them sooner (a key,
    // "=", the history) reads them on demand.
    WhenPaintedAndIdle(*this, [this] { ApplySettings(userSettings->Current()); });
}

void TForm1::ApplySettings(const settings::Settings& now) {
    alwaysOnTopAction->blockSignals(true);
    alwaysOnTopAction->setChecked(now.alwaysOnTop);
    alwaysOnTopAction->blockSignals(false);
    KeepOnTop(*this, now.alwaysOnTop);
    KeepOnTop(*historyWindow, now.alwaysOnTop);
    if (stepsWindow != nullptr) KeepOnTop(*stepsWindow, now.alwaysOnTop);
    historyWindow->SetMode(now.history);
    ApplyAppearance(now);
    ShowResult();
}

void TForm1::ShowSettingsWindow() {
    if (settingsWindow == nullptr) {
        settingsWindow = new TSettingsWindow(*userSettings, this);
        connect(settingsWindow, &TSettingsWindow::HistoryNoLongerSaved, historyWindow,
                &THistoryWindow::OfferToDeleteSavedHistory);
        // Beside the calculator, not over it, so each change is seen applied.
        // As large as its choices ask for, where the screen holds that;
        // else they scroll.
        FitOnScreen(*settingsWindow, *this);
        PlaceBeside(*settingsWindow, *this);
    }
    settingsWindow->show();
    settingsWindow->raise();
    settingsWindow->activateWindow();
}

void TForm1::ShowResult() {
    ui->ResultOutput->setText(FromUtf8(ShownResult(calculatedResult, userSettings->Current())));
}

QString TForm1::CopiedResult() const {
    return FromUtf8(CopyOfResult(calculatedResult, userSettings->Current()));
}

bool TForm1::PressEqualsForEnter(const QKeyEvent& key) {
    if (!userSettings->Current().enterCalculates) return false;
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, which is therefore ignored; Shift+Enter or
    // Ctrl+Enter leaves a bit set and is not taken as "=".
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    ui->NCaculate->click();
    return true;
}

bool TForm1::PressClearForEscape(const QKeyEvent& key) {
    if (!userSettings->Current().escapeClears) return false;
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier) return false;
    ui->NClearAll->click();
    return true;
}
