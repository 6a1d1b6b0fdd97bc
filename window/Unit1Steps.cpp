#include <QAction>
#include <QLocale>
#include <memory>

#include "engine/EqualsSteps.h"
#include "settings/UserSettings.h"
#include "window/StepsWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowTexts.h"

void TForm1::WireSteps() {
    // F2 from any control of the window, and on the fields' menus.
    stepsAction = new QAction(StepsActionText(), this);
    stepsAction->setObjectName(QStringLiteral("StepsAction"));
    stepsAction->setShortcut(QKeySequence(Qt::Key_F2));
    stepsAction->setShortcutContext(Qt::WindowShortcut);
    stepsAction->setShortcutVisibleInContextMenu(true);
    stepsAction->setStatusTip(StepsHelpText());
    addAction(stepsAction);
    connect(stepsAction, &QAction::triggered, this, [this] { Run(&TForm1::ShowSteps); });
}

void TForm1::ShowSteps() {
    if (stepsWindow == nullptr) {
        stepsWindow = new TStepsWindow(this);
        // Its tables read in the calculator's font, and it stays on top with
        // it, as one program's windows do.
        stepsWindow->setFont(font());
        stepsWindow->setWindowFlag(Qt::WindowStaysOnTopHint, userSettings->Current().alwaysOnTop);
        connect(stepsWindow, &TStepsWindow::OutOfMemory, this, &TForm1::ReportOutOfMemory);
    }
    const std::string separator = QLocale().decimalPoint().toStdString();
    std::shared_ptr<calc::EqualsSteps> steps;
    if (equalsRan) {
        steps =
            std::make_shared<calc::EqualsSteps>(calc::StepsOfEquals(lastEqualsEntry, separator));
    }
    stepsWindow->Show(std::move(steps), QString::fromStdString(separator));
    stepsWindow->Open();
}

std::shared_ptr<calc::EqualsSteps> TForm1::StepsToRecord(const std::string& separator) const {
    if (stepsWindow == nullptr || !stepsWindow->Following()) return nullptr;
    // The last steps' memory takes the new ones: a long entry's "=" then
    // neither allocates nor frees megabytes each time.
    std::shared_ptr<calc::EqualsSteps> steps = stepsWindow->TakeSteps();
    if (steps == nullptr || steps.use_count() != 1) {
        steps = std::make_shared<calc::EqualsSteps>(separator);
    }
    steps->Clear(unit1::Entry.text.size(), separator);
    return steps;
}

void TForm1::EqualsRan(std::shared_ptr<calc::EqualsSteps> steps, const std::string& separator) {
    lastEqualsEntry = unit1::Entry.text;
    equalsRan = true;
    if (steps != nullptr && stepsWindow != nullptr) {
        stepsWindow->Show(std::move(steps), QString::fromStdString(separator));
    }
}
