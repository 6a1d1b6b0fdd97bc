#include <QToolTip>

#include "engine/KeyRefusal.h"
#include "settings/UserSettings.h"
#include "ui_Unit1.h"
#include "window/Accessibility.h"
#include "window/EntryKeyTexts.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"

using unit1::Entry;

void TForm1::ExplainRefusal(char symbol) {
    if (!userSettings->Current().explainRefusals) return;
    const std::optional<calc::KeyRefusal> why = calc::WhyKeyRefused(Entry, symbol);
    if (!why) return;
    const QString text = KeyRefusalText(*why);
    // Under the field, where the eye is; it goes with the next key or move.
    QWidget* field = ui->InputSec;
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), text, field);
    announcer->Announce(text);
}
