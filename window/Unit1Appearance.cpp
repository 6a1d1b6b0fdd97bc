/*
 * Turns the zoom shortcuts into changes of the stored settings, and brings the window's theme and
 * zoom in line with the settings it is handed. WireAppearance has to run first, since
 * ApplyAppearance uses the LayoutZoom created there.
 */
#include <QAction>

#include "appearance/Zoom.h"
#include "settings/Settings.h"
#include "settings/UserSettings.h"
#include "ui_Unit1.h"
#include "window/Appearance.h"
#include "window/AppearanceTexts.h"
#include "window/HistoryWindow.h"
#include "window/LayoutZoom.h"
#include "window/Unit1.h"

void TForm1::WireAppearance() {
    layoutZoom = std::make_unique<LayoutZoom>(*this, *ui->FormClient);
    // From any control of the window; each has its row in the help.
    const auto zoomAction = [this](const QString& text, const char* name,
                                   const QList<QKeySequence>& keys, int (*next)(int)) {
        // KeyHelpRows searches the window's direct children, so the parent given here is what gets
        // the action its help row.
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setStatusTip(text);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, next] {
            // Works on a copy and changes the zoom alone; the layout is scaled in ApplyAppearance,
            // not here.
            settings::Settings changed = userSettings->Current();
            changed.zoom = next(changed.zoom);
            userSettings->Change(changed);
        });
    };
    zoomAction(ZoomInActionText(), "ZoomInAction",
               {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
               &appearance::ZoomIn);
    zoomAction(ZoomOutActionText(), "ZoomOutAction", {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
               &appearance::ZoomOut);
    // Ignores the current zoom: resetting means going to the lowest one.
    zoomAction(ZoomResetActionText(), "ZoomResetAction", {QKeySequence(Qt::CTRL | Qt::Key_0)},
               [](int) { return appearance::kLeastZoom; });
}

void TForm1::ApplyAppearance(const settings::Settings& now) {
    UseTheme(now.theme);
    // Tested after the theme, so a new theme takes effect even when the zoom stays the same.
    if (now.zoom == layoutZoom->Percent()) return;
    layoutZoom->Apply(now.zoom);
    historyWindow->setFont(layoutZoom->ZoomedFont());
}
