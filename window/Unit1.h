#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "history/DefaultPath.h"
#include "settings/Settings.h"
#include "window/HelpWindow.h"

namespace calc {
class EntryUndo;
struct Entry;
}  // namespace calc

class Announcer;
class LayoutZoom;
class QAction;
class TSettingsWindow;
class UserSettings;
class QKeyEvent;
class QLabel;
class QPushButton;
class THistoryWindow;
class TStepsWindow;
namespace calc {
class EqualsSteps;
}

namespace Ui {
class TForm1;
}

// The window's module. The names are the design's, kept as it gives them:
//   Unit1         this module: the window class and, beside it as module-level
//                 state (window/Unit1State.h), the entry: its text and its counters
//                 PointFlag, OpenParens and EntryState (engine/Entry.h).
//   TForm1        the window class; Form1 is its one instance.
//   Project1      the main block that creates it (app/Project1.cpp).
//   InputSec      the entry field: the expression as typed.
//   States        the status field: "算式不完整！" for an entry "=" cannot take.
//   LOutput       the postfix field: the expression in postfix form.
//   ResultOutput  the result field: the value with 15 significant digits.
//   Label4, Label2, Label1, Label3
//                 the captions above InputSec, States, LOutput and ResultOutput.
//   N0-N9, NPoint, NPlus, NMinus, NMultiply, NDiv
//                 the digit, point and operator buttons.
//   NLog          the "^" (power) button.
//   NLP, NRP      the "(" and ")" buttons.
//   NClearAll, NBackSpace
//                 the "C" and "BackSpace" buttons.
//   NCaculate     the "=" button.
//   Panel1, Func1, Func2
//                 the panel under the fields and its two button groups.
//   N0Click ...   a button's click handler; InputSecKeyPress, N0KeyPress and
//                 FormKeyPress the key handlers; FormCreate the start state.

// The calculator's one window: the four read-only fields and the 21 buttons.
// The entry text lives in this module, not in its field: each button handler
// has the engine edit it and writes InputSec only when it changed. "=" shows
// the postfix text and the result, or the status message, and an error the
// evaluation raises in a box. Typed keys press the buttons from any control;
// paste enters the clipboard's text as typed, and copy takes the result.
// The window resizes, scrolling when smaller than its layout, and has the
// application's icon; Ctrl+Q and
// Ctrl+W close it, F1 opens the help window, and every field's menu offers
// help and About. Ctrl+Z undoes the entry's changes and Ctrl+Shift+Z or
// Ctrl+Y redoes them; Ctrl+Up and Ctrl+Down recall earlier calculations'
// entries. Ctrl+, opens the settings window; the settings are read
// after the first paint and decide how the result shows, what Enter does,
// whether the windows stay on top and where the history goes, and the
// windows' colours and zoom; Ctrl+=, Ctrl+- and Ctrl+0 zoom the window.
// F2, and the fields' menus, open the steps of the last "=".
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `historyPath` empty: the history keeps this session only, no file.
    explicit TForm1(QWidget* parent = nullptr,
                    const std::string& historyPath = history::DefaultPath());
    ~TForm1() override;
    // Saves the history's records that wait for another calculator's lock,
    // for a program ending without closing its window.
    void SaveWaitingHistory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Handler = void (TForm1::*)();
    // One row a button: the button, the entry symbol or command it stands for
    // (also the character that presses it), and its click handler.
    struct Binding;
    static std::span<const Binding> Bindings();

    // Construction and wiring.
    void FormCreate();
    void WireButtons();
    void KeepEntryUnselectedOnFocus();
    // Every handler runs through here: an error it raises is reported in a
    // box and the window goes on, so nothing unwinds through Qt.
    void Run(Handler handler);
    void Run(const std::function<void()>& action);
    // Says in a box that memory ran out and nothing changed.
    void ReportOutOfMemory();

    // The button handlers.
    void EditEntry(char command);
    void N0Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void N8Click();
    void N9Click();
    void NPointClick();
    void NPlusClick();
    void NMinusClick();
    void NMultiplyClick();
    void NDivClick();
    void NLogClick();
    void NLPClick();
    void NRPClick();
    void NClearAllClick();
    void NBackSpaceClick();

    // "=".
    void NCaculateClick();
    // Tells a screen reader what "=" wrote in the field under `caption`.
    void Announce(const QLabel& caption, const QString& text);

    // Key routing.
    void WireKeys();
    void InputSecKeyPress(QObject* sender, const QKeyEvent& key);
    void N0KeyPress(QObject* sender, const QKeyEvent& key);
    void FormKeyPress(QObject* sender, const QKeyEvent& key);
    void PressButtonForKey(const QKeyEvent& key);
    QPushButton* ButtonForCharacter(char c) const;

    // Paste and copy.
    bool CopyOrPaste(QObject* focused, const QKeyEvent& key);
    void PasteClipboard();
    // Enters `text` after the entry as if typed, all or nothing; false when
    // it was refused (the box said why).
    bool PasteText(const QString& text);
    void CopyResult();
    // The result as a copy takes it: as shown, without digit groups.
    QString CopiedResult() const;

    // The history window: told of each "=" that calculates, and asked for
    // an entry to recall.
    void WireHistory();
    void RecordCalculation(const std::string& postfix, const std::string& result, bool failed);
    // The entry and counters become those of typing `entry` from the start;
    // false when the rules refused it (a box said why).
    bool RecallEntry(const QString& entry);
    // Ctrl+Up and Ctrl+Down: the entry of the calculation before or after
    // the one recalled last, counted from the newest.
    void WireRecallKeys();
    void RecallPreviousEntry();
    void RecallNextEntry();
    void RecallFromNewest(std::size_t back);

    // The steps window: F2 and the fields' menus open it on the last "=";
    // while it is open, "=" records its steps for it as it runs.
    void WireSteps();
    void ShowSteps();
    // A recorder for this "=" when the steps window follows it, else null.
    std::shared_ptr<calc::EqualsSteps> StepsToRecord(const std::string& decimalSeparator) const;
    // This "=" calculated or failed: it is the one F2 shows, and `steps`
    // (when recorded) go to the open window.
    void EqualsRan(std::shared_ptr<calc::EqualsSteps> steps, const std::string& decimalSeparator);

    // Menus.
    void WireContextMenus();

    // With "show why a key did nothing": a tool tip at the entry field and
    // an announcement say why the rules refused `symbol`.
    void ExplainRefusal(char symbol);

    // Undo and redo of the entry's changes: their actions, for the menu.
    QList<QAction*> WireUndo();
    void UndoEntry();
    void RedoEntry();
    // Takes one step through the entry's changes, and `back` should the
    // field fail to show it.
    using EntryStep = std::optional<std::size_t> (calc::EntryUndo::*)(calc::Entry&);
    void StepEntry(EntryStep step, EntryStep back);
    // The entry field shows the entry's text again from `from` on.
    void ShowEntryFrom(std::size_t from);

    // The user's settings: the settings window, and what they change here.
    void WireSettings();
    void ApplySettings(const settings::Settings& now);
    void ShowSettingsWindow();
    // The last result as the settings show it.
    void ShowResult();
    // The theme and the zoom: Ctrl+=, Ctrl+- and Ctrl+0 zoom the window.
    void WireAppearance();
    void ApplyAppearance(const settings::Settings& now);
    // With "Enter calculates", Enter presses "="; true when it did.
    bool PressEqualsForEnter(const QKeyEvent& key);
    // With "Escape clears", Escape presses "C"; true when it did.
    bool PressClearForEscape(const QKeyEvent& key);

    // The window's own keys, help and About.
    void MakeResizable();
    void WireWindowKeys();
    QList<KeyHelpRow> KeyHelpRows() const;
    void ShowHelp();

    // The help window while it is open.
    QPointer<QWidget> help;

    std::unique_ptr<Ui::TForm1> ui;
    UserSettings* userSettings;
    THistoryWindow* historyWindow;
    QAction* historyAction;
    Announcer* announcer;
    QAction* settingsAction;
    QAction* alwaysOnTopAction;
    // Built when first opened.
    QPointer<TSettingsWindow> settingsWindow;
    std::unique_ptr<LayoutZoom> layoutZoom;
    // The last result as "=" wrote it, 15 significant digits.
    std::string calculatedResult;
    // Which calculation Ctrl+Up or Ctrl+Down recalled, 1 for the newest;
    // 0 since the last "=".
    std::size_t recalledBack = 0;
    QAction* stepsAction = nullptr;
    // Built when first opened.
    QPointer<TStepsWindow> stepsWindow;
    // The entry of the last "=" that calculated or failed, and whether any did.
    std::string lastEqualsEntry;
    bool equalsRan = false;
};
