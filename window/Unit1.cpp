#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "engine/Entry.h"
#include "engine/EqualsCommand.h"
#include "engine/EqualsSteps.h"
#include "engine/EvaluationError.h"
#include "engine/Symbols.h"
#include "settings/UserSettings.h"
#include "textfield/TextField.h"
#include "ui_Unit1.h"
#include "window/Accessibility.h"
#include "window/AppIcon.h"
#include "window/ErrorBox.h"
#include "window/HelpTexts.h"
#include "window/HistoryWindow.h"
#include "window/LayoutZoom.h"
#include "window/ResultShown.h"
#include "window/Unit1State.h"
#include "window/WindowKeys.h"
#include "window/WindowTexts.h"

namespace unit1 {
calc::Entry Entry;
calc::EntryUndo Edits;
}  // namespace unit1

using unit1::Entry;
using unit1::FromAscii;
using unit1::FromUtf8;

// ---- Construction and wiring ----------------------------------------------

namespace {

// A QLineEdit cuts its text at 32767 characters by default; an entry has no
// length limit, and neither may anything derived from it.
void LiftLengthLimits(const QWidget& form) {
    for (QLineEdit* field : form.findChildren<QLineEdit*>()) {
        field->setMaxLength(std::numeric_limits<int>::max());
    }
}

// A caption is padded to its width with spaces; a screen reader says its
// name, and the padding is no part of it.
void NameCaptionsWithoutPadding(const QWidget& form) {
    for (QLabel* caption : form.findChildren<QLabel*>()) {
        caption->setAccessibleName(caption->text().trimmed());
    }
}

// The key a button's symbol is typed with, as the keyboard names it.
QString KeyName(char symbol) {
    if (symbol == calc::kBackSpaceCommand) return QStringLiteral("BackSpace");
    return QString(QLatin1Char(symbol));
}

}  // namespace

TForm1::TForm1(QWidget* parent, const std::string& historyPath)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>()),
      userSettings(new UserSettings(this)),
      historyWindow(new THistoryWindow(historyPath, this)),
      historyAction(new QAction(HistoryActionText(), this)),
      announcer(new Announcer(this)),
      settingsAction(new QAction(SettingsActionText(), this)),
      alwaysOnTopAction(new QAction(AlwaysOnTopActionText(), this)) {
    InstallWindowAccessibility();
    ui->setupUi(this);
    // The layout is drawn left to right under every layout direction: under
    // -reverse or a right-to-left language the captions "(" and ")" would
    // show mirrored, each as the other. Qt's painters follow the
    // application's direction, not the widget's, so that is the one set.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
#ifdef Q_OS_WIN
    // The layout names Linux's font; every Windows has the original one.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
#endif
    SetIconAfterFirstPaint(*this);
    MakeResizable();
    LiftLengthLimits(*this);
    NameCaptionsWithoutPadding(*this);
    WireButtons();
    WireKeys();
    WireHistory();
    WireSettings();
    WireAppearance();
    WireSteps();
    WireContextMenus();
    WireWindowKeys();
    WireRecallKeys();
    KeepEntryUnselectedOnFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // A fresh window starts from the start state, also when it is not the
    // first one the process makes.
    Entry = calc::Entry{};
    unit1::Edits.Clear();
    ui->InputSec->setText(FromAscii(Entry.text));
    ui->InputSec->setFocus();
}

std::span<const TForm1::Binding> TForm1::Bindings() {
    static const Binding table[] = {
        {&Ui::TForm1::N0, '0', &TForm1::N0Click},
        {&Ui::TForm1::N1, '1', &TForm1::N1Click},
        {&Ui::TForm1::N2, '2', &TForm1::N2Click},
        {&Ui::TForm1::N3, '3', &TForm1::N3Click},
        {&Ui::TForm1::N4, '4', &TForm1::N4Click},
        {&Ui::TForm1::N5, '5', &TForm1::N5Click},
        {&Ui::TForm1::N6, '6', &TForm1::N6Click},
        {&Ui::TForm1::N7, '7', &TForm1::N7Click},
        {&Ui::TForm1::N8, '8', &TForm1::N8Click},
        {&Ui::TForm1::N9, '9', &TForm1::N9Click},
        {&Ui::TForm1::NPoint, '.', &TForm1::NPointClick},
        {&Ui::TForm1::NPlus, '+', &TForm1::NPlusClick},
        {&Ui::TForm1::NMinus, '-', &TForm1::NMinusClick},
        {&Ui::TForm1::NMultiply, '*', &TForm1::NMultiplyClick},
        {&Ui::TForm1::NDiv, '/', &TForm1::NDivClick},
        {&Ui::TForm1::NLog, '^', &TForm1::NLogClick},
        {&Ui::TForm1::NLP, '(', &TForm1::NLPClick},
        {&Ui::TForm1::NRP, ')', &TForm1::NRPClick},
        {&Ui::TForm1::NClearAll, calc::kClearCommand, &TForm1::NClearAllClick},
        {&Ui::TForm1::NBackSpace, calc::kBackSpaceCommand, &TForm1::NBackSpaceClick},
        {&Ui::TForm1::NCaculate, '=', &TForm1::NCaculateClick},
    };
    return table;
}

void TForm1::WireButtons() {
    for (const Binding& binding : Bindings()) {
        QPushButton* button = (*ui).*binding.button;
        connect(button, &QPushButton::clicked, this,
                [this, handler = binding.handler] { Run(handler); });
        SetButtonKey(*button, KeyName(binding.symbol));
    }
}

void TForm1::KeepEntryUnselectedOnFocus() {
    // A line edit selects all its text when tabbed into; the entry field
    // keeps only its cursor, so the entry never looks highlighted.
    // The field itself is the context: focus still changes while the window
    // is torn down, after `ui` is gone but before the field is.
    QLineEdit* entry = ui->InputSec;
    connect(qApp, &QApplication::focusChanged, entry, [entry](QWidget*, QWidget* now) {
        if (now == entry) entry->deselect();
    });
}

void TForm1::Run(Handler handler) {
    Run([this, handler] { (this->*handler)(); });
}

void TForm1::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    } catch (const std::exception& error) {
        ShowApplicationError(this, QString::fromUtf8(error.what()));
    }
}

void TForm1::ReportOutOfMemory() {
    // By now the handler's temporaries are freed, so the box usually fits;
    // if not even it does, the window goes on without it rather than end.
    try {
        ShowApplicationBox(this, OutOfMemoryText());
    } catch (const std::bad_alloc&) {
    }
}

// ---- The button handlers --------------------------------------------------

void TForm1::EditEntry(char command) {
    calc::EntryChange change = calc::EditEntry(Entry, command);
    if (change.TextChanged()) {
        // Only the end of the text changes, so only the end of the field
        // does; if the field cannot show it, the change is undone as this
        // unwinds.
        const std::size_t from = change.ChangedFrom();
        ui->InputSec->ReplaceTail(static_cast<qsizetype>(from), FromAscii(Entry.text.substr(from)));
    }
    change.Keep();
    unit1::Edits.Remember(change, Entry);
    if (!change.TextChanged()) ExplainRefusal(command);
}

void TForm1::N0Click() { EditEntry('0'); }
void TForm1::N1Click() { EditEntry('1'); }
void TForm1::N2Click() { EditEntry('2'); }
void TForm1::N3Click() { EditEntry('3'); }
void TForm1::N4Click() { EditEntry('4'); }
void TForm1::N5Click() { EditEntry('5'); }
void TForm1::N6Click() { EditEntry('6'); }
void TForm1::N7Click() { EditEntry('7'); }
void TForm1::N8Click() { EditEntry('8'); }
void TForm1::N9Click() { EditEntry('9'); }
void TForm1::NPointClick() { EditEntry('.'); }
void TForm1::NPlusClick() { EditEntry('+'); }
void TForm1::NMinusClick() { EditEntry('-'); }
void TForm1::NMultiplyClick() { EditEntry('*'); }
void TForm1::NDivClick() { EditEntry('/'); }
void TForm1::NLogClick() { EditEntry('^'); }
void TForm1::NLPClick() { EditEntry('('); }
void TForm1::NRPClick() { EditEntry(')'); }
void TForm1::NClearAllClick() { EditEntry(calc::kClearCommand); }
void TForm1::NBackSpaceClick() { EditEntry(calc::kBackSpaceCommand); }

// ---- "=" ------------------------------------------------------------------

void TForm1::NCaculateClick() {
    if (!calc::IsCompleteEntry(Entry.text, Entry.counters)) {
        ui->States->setText(QString::fromUtf8(calc::IncompleteMessage));
        Announce(*ui->Label2, ui->States->text());
        return;
    }
    // The field holds the whole postfix text, so evaluating this string is
    // evaluating exactly what the field shows. Every text is made before any
    // field changes, so running out of memory changes none.
    const std::string separator = QLocale().decimalPoint().toStdString();
    std::shared_ptr<calc::EqualsSteps> steps = StepsToRecord(separator);
    const std::string postfix = calc::PostfixOfEntry(Entry.text, steps.get());
    const QString postfixShown = FromAscii(postfix);
    std::string result;
    try {
        result = calc::ResultOfPostfix(postfix, separator, steps.get());
    } catch (const calc::EvaluationError& error) {
        // Reported with the new postfix text shown, and recorded before the
        // box shows, in the box's words.
        const QString text = ErrorBoxText(QString::fromUtf8(error.what()));
        ui->LOutput->setText(postfixShown);
        RecordCalculation(postfix, text.toStdString(), true);
        EqualsRan(std::move(steps), separator);
        ShowErrorBoxText(this, text);
        return;
    }
    const QString resultShown = FromUtf8(ShownResult(result, userSettings->Current()));
    calculatedResult.reserve(result.size());
    ui->LOutput->setText(postfixShown);
    ui->ResultOutput->setText(resultShown);
    calculatedResult = result;
    RecordCalculation(postfix, result, false);
    EqualsRan(std::move(steps), separator);
    Announce(*ui->Label3, resultShown);
}

// The focus stays where it is (in the entry, on a button), so a screen
// reader would not read a field that "=" fills; it is told. An error needs
// no word here: its box is an alert, and takes the focus.
void TForm1::Announce(const QLabel& caption, const QString& text) {
    announcer->Announce(AnnouncedFieldText(caption.accessibleName(), text));
}

// ---- Menus ----------------------------------------------------------------

namespace {

// The field's standard menu with the items added here below it, in the
// order they were added.
void AddToContextMenu(TextField& field, QAction* extra) { field.AddMenuAction(extra); }

// "按右鍵…開啟選單：貼上、歷史紀錄…" with the items' texts.
QString FieldMenuToolTip(const QList<QAction*>& items) {
    QStringList texts;
    for (const QAction* item : items) texts.append(item->text().remove(QLatin1Char('&')));
    return FieldMenuTipText(texts.join(QStringLiteral("、")));
}

// An action of the window with its keys, shown beside it in a menu, and what
// the help says of it.
QAction* KeyedAction(const QString& text, const QList<QKeySequence>& keys, const QString& help,
                     QObject* owner) {
    auto* action = new QAction(text, owner);
    action->setShortcuts(KeysOnAKeyboard(keys));
    action->setShortcutVisibleInContextMenu(true);
    action->setStatusTip(help);
    return action;
}

}  // namespace

// Paste on the entry field's menu, copy of the result on the result field's,
// and help and About on every field's. Paste and copy keys reach the key
// routing (CopyOrPaste), which knows which field holds a selection; their
// items only show the keys: an action in no widget but a menu never fires
// on its keys.
void TForm1::WireContextMenus() {
    auto* paste = KeyedAction(PasteActionText(), QKeySequence::keyBindings(QKeySequence::Paste),
                              PasteHelpText(), this);
    connect(paste, &QAction::triggered, this, [this] { Run(&TForm1::PasteClipboard); });
    auto* copyResult =
        KeyedAction(CopyResultActionText(), QKeySequence::keyBindings(QKeySequence::Copy),
                    CopyResultHelpText(), this);
    connect(copyResult, &QAction::triggered, this, [this] { Run(&TForm1::CopyResult); });
    AddToContextMenu(*ui->InputSec, paste);
    for (QAction* action : WireUndo()) AddToContextMenu(*ui->InputSec, action);
    AddToContextMenu(*ui->ResultOutput, copyResult);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // F1 from any control of the window.
    auto* showHelp =
        KeyedAction(HelpActionText(), QKeySequence::keyBindings(QKeySequence::HelpContents),
                    HelpHelpText(), this);
    showHelp->setShortcutContext(Qt::WindowShortcut);
    addAction(showHelp);
    connect(showHelp, &QAction::triggered, this, &TForm1::ShowHelp);
    auto* about = new QAction(AboutActionText(), this);
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    // Each field's tool tip names its menu, so it is found without the help.
    const QList<QAction*> windowItems = {historyAction, settingsAction, alwaysOnTopAction, showHelp,
                                         about};
    ui->InputSec->setToolTip(FieldMenuToolTip(QList<QAction*>{paste} + windowItems));
    ui->ResultOutput->setToolTip(FieldMenuToolTip(QList<QAction*>{copyResult} + windowItems));
    ui->States->setToolTip(FieldMenuToolTip(windowItems));
    ui->LOutput->setToolTip(FieldMenuToolTip(windowItems));
    for (TextField* field : {ui->InputSec, ui->States, ui->LOutput, ui->ResultOutput}) {
        AddToContextMenu(*field, historyAction);
        AddToContextMenu(*field, stepsAction);
        AddToContextMenu(*field, settingsAction);
        AddToContextMenu(*field, alwaysOnTopAction);
        AddToContextMenu(*field, separator);
        AddToContextMenu(*field, showHelp);
        AddToContextMenu(*field, about);
        connect(field, &TextField::OutOfMemory, this, &TForm1::ReportOutOfMemory);
    }
}

// The window opens at the layout's size and can be resized and maximised:
// smaller, the layout scrolls (the scroll area around it); larger, every
// control keeps its place at the top left. Sizes are in device-independent
// pixels, so this holds at every scale factor.
void TForm1::MakeResizable() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}
