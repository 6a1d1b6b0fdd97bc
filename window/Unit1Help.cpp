#include <QAction>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "engine/KeyCharacters.h"
#include "engine/Symbols.h"
#include "settings/UserSettings.h"
#include "ui_Unit1.h"
#include "window/DecimalSeparator.h"
#include "window/HelpTexts.h"
#include "window/HelpWindow.h"
#include "window/HistoryWindow.h"
#include "window/Unit1.h"
#include "window/Unit1State.h"
#include "window/WindowKeys.h"
#include "window/WindowTexts.h"

namespace {

QString KeyName(char32_t c) {
    if (c == calc::kBackSpaceCommand) return QStringLiteral("Backspace");
    return QString::fromUcs4(&c, 1);
}

// A full-width digit or sign: the same key to the reader as its ASCII form.
bool IsFullWidthForm(char32_t c) { return c >= 0xFF01 && c <= 0xFF5E; }

// The full-width keys in one line, the digits as a range: "（　）…０–９　＝".
QString FullWidthKeyNames(const QString& keys) {
    QString names;
    for (const QChar c : keys) {
        if (!names.isEmpty()) names += QStringLiteral("　");
        names += c;
    }
    return names.replace(QStringLiteral("０　１　２　３　４　５　６　７　８　９"),
                         QStringLiteral("０–９"));
}

// The digits 0 to 9 in `keys` as one range: "0–9　.　+".
QString DigitsAsRange(QString keys) {
    return keys.replace(QStringLiteral("0　1　2　3　4　5　6　7　8　9"), QStringLiteral("0–9"));
}

// What the help says an action does: the longer text it carries for that,
// or its menu text.
QString WhatItDoes(const QAction& action) {
    if (!action.statusTip().isEmpty()) return action.statusTip();
    return action.text().remove(QLatin1Char('&'));
}

QList<KeyHelpRow> ActionRows(const QList<QAction*>& actions, QString (*described)(const QString&)) {
    QList<KeyHelpRow> rows;
    for (const QAction* action : actions) {
        const QString keys = KeyNames(action->shortcuts());
        if (!keys.isEmpty()) rows.append({keys, described(WhatItDoes(*action))});
    }
    return rows;
}

}  // namespace

QList<KeyHelpRow> TForm1::KeyHelpRows() const {
    // Every character that presses a button, found by asking the key routing
    // itself, so the list can neither miss a key nor list a dead one. Keys
    // arrive one UTF-16 unit at a time, hence the range. A full-width form
    // is listed once for all, not beside its ASCII twin.
    const std::span<const Binding> bindings = Bindings();
    std::vector<QStringList> keys(bindings.size());
    QString fullWidth;
    const char32_t separator = LocaleDecimalSeparator();
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const QPushButton* button =
            ButtonForCharacter(calc::KeyOfCharacter(AsPointIfSeparator(c, separator)));
        if (button == nullptr) continue;
        if (IsFullWidthForm(c)) {
            fullWidth += QChar(c);
            continue;
        }
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            if ((*ui).*bindings[i].button == button) keys[i].append(KeyName(c));
        }
    }
    // Two rows for them all: the keys named as their buttons, and the
    // others with the button each presses.
    QStringList sameName;
    QStringList otherNames;
    QStringList otherCaptions;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const QString caption = ((*ui).*bindings[i].button)->text();
        for (const QString& key : keys[i]) {
            if (key == caption) {
                sameName.append(key);
            } else {
                otherNames.append(key);
                otherCaptions.append(QStringLiteral("「%1」").arg(caption));
            }
        }
    }
    QList<KeyHelpRow> rows;
    rows.append({DigitsAsRange(sameName.join(QStringLiteral("　"))), SameNameKeysHelpText()});
    if (!otherNames.isEmpty()) {
        rows.append({otherNames.join(QStringLiteral("　")),
                     OtherNameKeysHelpText(otherCaptions.join(QStringLiteral("、")))});
    }
    if (!fullWidth.isEmpty()) rows.append({FullWidthKeyNames(fullWidth), FullWidthKeysHelpText()});
    if (userSettings->Current().enterCalculates) {
        rows.append({EnterKeysText(), EnterCalculatesHelpText()});
        rows.append({SpaceKeyText(), FocusedButtonHelpText()});
    } else {
        rows.append({EnterAndSpaceKeysText(), FocusedButtonHelpText()});
    }
    rows.append({MoveFocusKeysText(), MoveFocusHelpText()});
    // Then every action of this window that has keys, in the order they were
    // made (an action added later gets its row by having keys and a status
    // tip), and those of the history window.
    rows += ActionRows(findChildren<QAction*>(Qt::FindDirectChildrenOnly),
                       [](const QString& text) { return text; });
    rows += ActionRows(historyWindow->KeyActions(), &HistoryWindowKeyHelpText);
    return rows;
}

void TForm1::ShowHelp() {
    if (help == nullptr) {
        help = OpenHelpWindow(this, KeyHelpRows());
        // The rows say what the keys do with the settings of the moment.
        connect(userSettings, &UserSettings::Changed, help,
                [this] { SetHelpRows(*help, KeyHelpRows()); });
    }
    help->raise();
    help->activateWindow();
}
