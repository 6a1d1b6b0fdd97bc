#include <QAction>

#include "ui_Unit1.h"
#include "window/EntryKeyTexts.h"
#include "window/HistoryWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"

using unit1::FromUtf8;

// Ctrl+Up and Ctrl+Down walk back and forth through the calculations'
// entries, as the history window's recall would, without opening it.
void TForm1::WireRecallKeys() {
    const auto keyed = [this](const char* name, QKeyCombination key, const QString& says,
                              void (TForm1::*walk)()) {
        auto* action = new QAction(says, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setStatusTip(says);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, walk] { Run(walk); });
    };
    keyed("RecallPreviousAction", Qt::CTRL | Qt::Key_Up, RecallPreviousEntryHelpText(),
          &TForm1::RecallPreviousEntry);
    keyed("RecallNextAction", Qt::CTRL | Qt::Key_Down, RecallNextEntryHelpText(),
          &TForm1::RecallNextEntry);
}

void TForm1::RecallPreviousEntry() { RecallFromNewest(recalledBack + 1); }

void TForm1::RecallNextEntry() {
    // Past the newest there is nothing further; Ctrl+Z puts back what was
    // typed before the first recall.
    if (recalledBack > 1) RecallFromNewest(recalledBack - 1);
}

void TForm1::RecallFromNewest(std::size_t back) {
    const std::optional<std::string> entry = historyWindow->EntryFromNewest(back);
    if (!entry) return;
    if (RecallEntry(FromUtf8(*entry))) recalledBack = back;
}
