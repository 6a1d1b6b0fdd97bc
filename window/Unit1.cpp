#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "engine/EntryRules.h"
#include "engine/EqualsCommand.h"
#include "engine/EvaluationError.h"
#include "engine/Symbols.h"
#include "textfield/TextField.h"
#include "ui_Unit1.h"
#include "window/AppIcon.h"
#include "window/ErrorBox.h"
#include "window/HistoryWindow.h"
#include "window/ResultShown.h"
#include "window/Unit1State.h"
#include "window/UserSettings.h"
#include "window/WindowTexts.h"

namespace unit1 {
calc::EntryCounters Counters;
std::string EntryText = calc::StartText;
}  // namespace unit1

using unit1::Counters;
using unit1::EntryText;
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

}  // namespace

TForm1::TForm1(QWidget* parent, const std::string& historyPath)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>()),
      userSettings(new UserSettings(this)),
      historyWindow(new THistoryWindow(historyPath, this)),
      historyAction(new QAction(HistoryActionText(), this)),
      settingsAction(new QAction(SettingsActionText(), this)),
      alwaysOnTopAction(new QAction(AlwaysOnTopActionText(), this)) {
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
    move(194, 108);
    SetIconAfterFirstPaint(*this);
    FixTheSize();
    LiftLengthLimits(*this);
    WireButtons();
    WireKeys();
    WireHistory();
    WireSettings();
    WireContextMenus();
    WireWindowKeys();
    KeepEntryUnselectedOnFocus();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // A fresh window starts from the start state, also when it is not the
    // first one the process makes.
    Counters = calc::EntryCounters{};
    EntryText = calc::StartText;
    ui->InputSec->setText(FromAscii(EntryText));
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
        connect((*ui).*binding.button, &QPushButton::clicked, this,
                [this, handler = binding.handler] { Run(handler); });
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
    if (command == calc::kClearCommand) {
        // The field drops the old text first: when it cannot, the entry
        // still has it too.
        if (EntryText != calc::StartText) ui->InputSec->setText(FromAscii(calc::StartText));
        calc::EditEntryText(EntryText, command, Counters);
        return;
    }
    // With room for one more symbol the engine edits in place and cannot
    // fail; what it changes (the counters, the last character) is kept to
    // undo the edit if the field cannot show it.
    EntryText.reserve(EntryText.size() + 1);
    const calc::EntryCounters counters = Counters;
    const std::string before = EntryText.substr(EntryText.size() - 1);
    const std::size_t size = EntryText.size();
    if (!calc::EditEntryText(EntryText, command, Counters)) return;
    try {
        // Every command but clear changes only the last character, adds one,
        // or replaces a one-character entry: only the end of the field changes.
        const std::size_t from = EntryText.size() > size ? size : EntryText.size() - 1;
        ui->InputSec->ReplaceTail(static_cast<qsizetype>(from), FromAscii(EntryText.substr(from)));
    } catch (const std::bad_alloc&) {
        EntryText.resize(size - 1);
        EntryText += before;
        Counters = counters;
        throw;
    }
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
    if (!calc::IsCompleteEntry(EntryText, Counters)) {
        ui->States->setText(QString::fromUtf8(calc::IncompleteMessage));
        return;
    }
    // The field holds the whole postfix text, so evaluating this string is
    // evaluating exactly what the field shows. Every text is made before any
    // field changes, so running out of memory changes none.
    const std::string postfix = calc::PostfixOfEntry(EntryText);
    const QString postfixShown = FromAscii(postfix);
    const std::string separator = QLocale().decimalPoint().toStdString();
    std::string result;
    try {
        result = calc::ResultOfPostfix(postfix, separator);
    } catch (const calc::EvaluationError& error) {
        // Reported with the new postfix text shown, and recorded before the
        // box shows, with the message as the box words it.
        ui->LOutput->setText(postfixShown);
        RecordCalculation(postfix, ErrorBoxText(QString::fromUtf8(error.what())).toStdString(),
                          true);
        throw;
    }
    const QString resultShown =
        FromUtf8(ShownResult(result, userSettings->Current(), /*grouped=*/true));
    calculatedResult.reserve(result.size());
    ui->LOutput->setText(postfixShown);
    ui->ResultOutput->setText(resultShown);
    calculatedResult = result;
    RecordCalculation(postfix, result, false);
}

// ---- Menus ----------------------------------------------------------------

namespace {

// The field's standard menu with the items added here below it, in the
// order they were added.
void AddToContextMenu(TextField& field, QAction* extra) { field.AddMenuAction(extra); }

}  // namespace

// Paste on the entry field's menu, copy of the result on the result field's,
// and help and About on every field's.
void TForm1::WireContextMenus() {
    auto* paste = new QAction(PasteActionText(), this);
    connect(paste, &QAction::triggered, this, [this] { Run(&TForm1::PasteClipboard); });
    auto* copyResult = new QAction(CopyResultActionText(), this);
    connect(copyResult, &QAction::triggered, this, [this] { Run(&TForm1::CopyResult); });
    AddToContextMenu(*ui->InputSec, paste);
    AddToContextMenu(*ui->ResultOutput, copyResult);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* showHelp = new QAction(HelpActionText(), this);
    connect(showHelp, &QAction::triggered, this, &TForm1::ShowHelp);
    auto* about = new QAction(AboutActionText(), this);
    connect(about, &QAction::triggered, this, [this] { ShowAboutBox(this); });
    for (TextField* field : {ui->InputSec, ui->States, ui->LOutput, ui->ResultOutput}) {
        AddToContextMenu(*field, historyAction);
        AddToContextMenu(*field, settingsAction);
        AddToContextMenu(*field, alwaysOnTopAction);
        AddToContextMenu(*field, separator);
        AddToContextMenu(*field, showHelp);
        AddToContextMenu(*field, about);
        connect(field, &TextField::OutOfMemory, this, &TForm1::ReportOutOfMemory);
    }
}

// The layout is fixed: the window can be neither resized nor maximised. Qt
// still scales it with the display's scale factor.
void TForm1::FixTheSize() {
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}
