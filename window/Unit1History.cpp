#include <QAction>
#include <utility>

#include "engine/EntryRules.h"
#include "engine/Paste.h"
#include "ui_Unit1.h"
#include "window/ErrorBox.h"
#include "window/HistoryWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowTexts.h"

using unit1::Counters;
using unit1::EntryText;
using unit1::FromAscii;

void TForm1::WireHistory() {
    // Ctrl+H from any control of the window, and on the fields' menus.
    historyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    historyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(historyAction);
    connect(historyAction, &QAction::triggered, historyWindow, &THistoryWindow::Open);
    connect(historyWindow, &THistoryWindow::RecallRequested, this,
            [this](const QString& entry) { Run([this, &entry] { RecallEntry(entry); }); });
    connect(historyWindow, &THistoryWindow::InsertRequested, this,
            [this](const QString& result) { Run([this, &result] { PasteText(result); }); });
    connect(historyWindow, &THistoryWindow::OutOfMemory, this, &TForm1::ReportOutOfMemory);
}

void TForm1::RecordCalculation(const std::string& postfix, const std::string& result, bool failed) {
    historyWindow->Record(EntryText, postfix, result, failed);
}

void TForm1::RecallEntry(const QString& entry) {
    // Typed from the start state under the same rules, so the counters come
    // out as typing would leave them.
    calc::EntryCounters counters;
    calc::PasteResult typed =
        calc::PasteIntoEntry(calc::StartText, entry.toStdU32String(), counters);
    if (typed.refusal) {
        ShowApplicationBox(this, PasteRefusalText(*typed.refusal));
        return;
    }
    // The field's text is made first, so running out of memory leaves the
    // entry as it was.
    ui->InputSec->setText(FromAscii(typed.text));
    Counters = counters;
    EntryText = std::move(typed.text);
}
