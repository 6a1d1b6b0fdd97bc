#include <QAction>

#include "engine/Entry.h"
#include "ui_Unit1.h"
#include "window/BoxParent.h"
#include "window/ErrorBox.h"
#include "window/HistoryWindow.h"
#include "window/SpokenTexts.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowTexts.h"

using unit1::Entry;
using unit1::FromAscii;

void TForm1::WireHistory() {
    // Ctrl+H from any control of the window, and on the fields' menus.
    historyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    historyAction->setShortcutContext(Qt::WindowShortcut);
    historyAction->setShortcutVisibleInContextMenu(true);
    historyAction->setStatusTip(HistoryHelpText());
    addAction(historyAction);
    connect(historyAction, &QAction::triggered, historyWindow, &THistoryWindow::Open);
    // Its list reads in the calculator's font, as one program's windows do.
    historyWindow->setFont(font());
    // Each said in the history window once done, as "=" says its result.
    connect(historyWindow, &THistoryWindow::RecallRequested, this, [this](const QString& entry) {
        Run([this, &entry] {
            if (RecallEntry(entry)) {
                historyWindow->AnnounceDone(HistoryRecallText(),
                                            SpokenPart(ui->InputSec->text(), false));
            }
        });
    });
    connect(historyWindow, &THistoryWindow::InsertRequested, this, [this](const QString& result) {
        Run([this, &result] {
            if (PasteText(result)) {
                // The end of the entry, where the result went.
                historyWindow->AnnounceDone(HistoryInsertText(),
                                            SpokenPart(ui->InputSec->text(), true));
            }
        });
    });
    connect(historyWindow, &THistoryWindow::OutOfMemory, this, &TForm1::ReportOutOfMemory);
}

void TForm1::RecordCalculation(const std::string& postfix, const std::string& result, bool failed) {
    historyWindow->Record(Entry.text, postfix, result, failed);
    recalledBack = 0;
}

bool TForm1::RecallEntry(const QString& entry) {
    // Typed from the start state under the same rules, so the counters come
    // out as typing would leave them.
    calc::EntryPaste recalled = calc::Retype(Entry, entry.toStdU32String());
    if (recalled.refusal) {
        QWidget* owner = WindowUserIsIn(this);
        ShowApplicationWarning(owner, PasteRefusalText(*recalled.refusal));
        owner->activateWindow();
        return false;
    }
    // Running out of memory while the field takes the text undoes the recall.
    ui->InputSec->setText(FromAscii(Entry.text));
    recalled.change.Keep();
    unit1::Edits.Remember(recalled.change, Entry);
    return true;
}

void TForm1::SaveWaitingHistory() { historyWindow->SaveWaiting(); }
