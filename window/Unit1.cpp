#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QShortcut>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "engine/EntryRules.h"
#include "engine/EqualsCommand.h"
#include "engine/EvaluationError.h"
#include "engine/KeyCharacters.h"
#include "engine/Paste.h"
#include "engine/Symbols.h"
#include "ui_Unit1.h"
#include "window/AppIcon.h"
#include "window/ClipboardProbe.h"
#include "window/DecimalSeparator.h"
#include "window/ErrorBox.h"
#include "window/HelpWindow.h"
#include "window/HistoryWindow.h"
#include "window/TextField.h"
#include "window/WindowKeys.h"
#include "window/WindowTexts.h"

namespace {

// The entry counters live as long as the window module; only the entry rules
// and FormCreate write them.
calc::EntryCounters Counters;
// The entry text as the engine edits it, always what InputSec shows: a press
// then costs no conversion of the whole text, and "=" never reads it back.
std::string EntryText = calc::StartText;

// The engine's texts are ASCII, apart from the result's decimal separator.
QString FromAscii(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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
      historyWindow(new THistoryWindow(historyPath, this)),
      historyAction(new QAction(HistoryActionText(), this)) {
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

struct TForm1::Binding {
    QPushButton* Ui::TForm1::*button;
    char symbol;
    Handler handler;
};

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
    const QString resultShown = FromUtf8(result);
    ui->LOutput->setText(postfixShown);
    ui->ResultOutput->setText(resultShown);
    RecordCalculation(postfix, result, false);
}

// ---- Key routing ----------------------------------------------------------

// Typed characters press buttons from wherever the focus is in the window:
// every control that can hold the focus routes the keys it receives. Their
// parents are not watched, so a key a control ignores and Qt passes up is
// not routed a second time.
void TForm1::WireKeys() {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(this);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A line edit claims Ctrl+H for itself (a backspace); the window's
    // history key wins, so the field never sees it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_H)) {
        return true;
    }
    // Copy and paste are handled for every control alike; the control's own
    // handling of those keys does nothing on a read-only field.
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (!CopyOrPaste(watched, key)) {
            if (watched == ui->InputSec) {
                InputSecKeyPress(watched, key);
            } else if (watched == ui->N0) {
                N0KeyPress(watched, key);
            } else {
                PressButtonForKey(key);
            }
        }
    }
    // The key goes on to the control's own handling either way.
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window itself only when no control has the focus;
    // otherwise the control already routed them on their way up.
    if (focusWidget() == nullptr && !CopyOrPaste(this, *event)) FormKeyPress(this, *event);
    QWidget::keyPressEvent(event);
}

void TForm1::InputSecKeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }
void TForm1::N0KeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }
void TForm1::FormKeyPress(QObject*, const QKeyEvent& key) { PressButtonForKey(key); }

void TForm1::PressButtonForKey(const QKeyEvent& key) {
    // Shortcuts such as Ctrl+C keep their own meaning in the fields.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    if (IsKeypadDecimalKey(key)) {
        ui->NPoint->click();
        return;
    }
    const QString text = key.text();
    if (text.size() != 1) return;
    const char32_t typed = AsPointIfSeparator(text[0].unicode(), LocaleDecimalSeparator());
    if (QPushButton* button = ButtonForCharacter(calc::KeyOfCharacter(typed))) button->click();
}

QPushButton* TForm1::ButtonForCharacter(char c) const {
    // A typed character is the symbol of its button; "c" clears as "C" does.
    if (c == '\0') return nullptr;
    if (c == 'c') c = calc::kClearCommand;
    for (const Binding& binding : Bindings()) {
        if (binding.symbol == c) return (*ui).*binding.button;
    }
    return nullptr;
}

// ---- Paste and copy -------------------------------------------------------

bool TForm1::CopyOrPaste(QObject* focused, const QKeyEvent& key) {
    if (key.matches(QKeySequence::Paste)) {
        Run(&TForm1::PasteClipboard);
        return true;
    }
    if (key.matches(QKeySequence::Copy)) {
        // A selection is copied by the field itself, as everywhere.
        const auto* field = qobject_cast<const QLineEdit*>(focused);
        if (field == nullptr || !field->hasSelectedText()) Run(&TForm1::CopyResult);
        return true;
    }
    return false;
}

void TForm1::PasteClipboard() {
    // One bounded wait for the clipboard's owner, instead of Qt's three of
    // 5 s each with the window frozen and no word. Presses made meanwhile
    // reach the window while the box is up, and so start no further wait.
    switch (ProbeClipboardOwner(std::chrono::seconds(2))) {
        case ClipboardOwner::kNone: return;
        case ClipboardOwner::kSilent: ShowApplicationBox(this, ClipboardSilentText()); return;
        case ClipboardOwner::kAnswers: break;
    }
    PasteText(QGuiApplication::clipboard()->text());
}

namespace {

// PasteIntoEntry with the locale's decimal separator entered as the point.
calc::PasteResult PasteReadingSeparatorAsPoint(const std::string& entry, const QString& pasted,
                                               calc::EntryCounters& counters) {
    const std::u32string typed = pasted.toStdU32String();
    // Copied only when there is a separator to turn into the point.
    const char32_t separator = LocaleDecimalSeparator();
    std::u32string withPoints;
    std::u32string_view keys = typed;
    if (separator != 0 && typed.find(separator) != std::u32string::npos) {
        withPoints = WithSeparatorsAsPoints(typed, separator);
        keys = withPoints;
    }
    calc::PasteResult result = calc::PasteIntoEntry(entry, keys, counters);
    // The box names the character as it was pasted.
    if (result.refusal) result.refusal->character = typed[result.refusal->position - 1];
    return result;
}

}  // namespace

void TForm1::PasteText(const QString& pasted) {
    // The paste works on copies of the counters and the text, and the field's
    // text is made before anything changes: running out of memory on the way
    // leaves the entry, its counters and the field as they were.
    if (pasted.isEmpty()) return;
    calc::EntryCounters counters = Counters;
    calc::PasteResult result = PasteReadingSeparatorAsPoint(EntryText, pasted, counters);
    if (result.refusal) {
        ShowApplicationBox(this, PasteRefusalText(*result.refusal));
        return;
    }
    // One write of the field however long the paste was.
    if (result.text != EntryText) {
        const QString shown = FromAscii(result.text);
        ui->InputSec->setText(shown);
        EntryText = std::move(result.text);
    }
    Counters = counters;
    if (result.calculate) ui->NCaculate->click();
}

void TForm1::CopyResult() {
    const QString result = ui->ResultOutput->text();
    if (!result.isEmpty()) QGuiApplication::clipboard()->setText(result);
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
        AddToContextMenu(*field, separator);
        AddToContextMenu(*field, showHelp);
        AddToContextMenu(*field, about);
        connect(field, &TextField::OutOfMemory, this, &TForm1::ReportOutOfMemory);
    }
}

// ---- History --------------------------------------------------------------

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

// ---- Size, window keys and help -------------------------------------------

namespace {

QString KeyName(char32_t c) {
    if (c == calc::kBackSpaceCommand) return QStringLiteral("Backspace");
    return QString::fromUcs4(&c, 1);
}

}  // namespace

// The layout is fixed: the window can be neither resized nor maximised. Qt
// still scales it with the display's scale factor.
void TForm1::FixTheSize() {
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

// Window shortcuts, so they act from whichever control has the focus.
void TForm1::WireWindowKeys() {
    // Quitting closes this window, which ends the program, also from the
    // help or the history window.
    auto* quitKeys = new QShortcut(this);
    quitKeys->setKeys(QuitKeys());
    quitKeys->setContext(Qt::ApplicationShortcut);
    connect(quitKeys, &QShortcut::activated, this, &QWidget::close);
    auto* closeKeys = new QShortcut(this);
    closeKeys->setKeys(CloseKeys());
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
    auto* helpKeys = new QShortcut(this);
    helpKeys->setKeys(QKeySequence::HelpContents);
    connect(helpKeys, &QShortcut::activated, this, &TForm1::ShowHelp);
}

QList<KeyHelpRow> TForm1::KeyHelpRows() const {
    // Every character that presses a button, found by asking the key routing
    // itself, so the table can neither miss a key nor list a dead one. Keys
    // arrive one UTF-16 unit at a time, hence the range.
    const std::span<const Binding> bindings = Bindings();
    std::vector<QStringList> keys(bindings.size());
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        const QPushButton* button = ButtonForCharacter(calc::KeyOfCharacter(c));
        for (std::size_t i = 0; button != nullptr && i < bindings.size(); ++i) {
            if ((*ui).*bindings[i].button == button) keys[i].append(KeyName(c));
        }
    }
    QList<KeyHelpRow> rows;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const QString caption = ((*ui).*bindings[i].button)->text();
        rows.append({keys[i].join(QStringLiteral("　")), QStringLiteral("按「%1」").arg(caption)});
    }
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::Paste)),
                 QStringLiteral("貼上算式（選單「%1」）").arg(PasteActionText())});
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::Copy)),
                 QStringLiteral("複製選取的文字，沒有選取時複製運算值（選單「%1」）")
                     .arg(CopyResultActionText())});
    rows.append({QStringLiteral("Enter、空白鍵"), QStringLiteral("按有焦點的按鈕")});
    rows.append({QStringLiteral("Tab、Shift+Tab、方向鍵"), QStringLiteral("移動焦點")});
    rows.append({KeyNames(QuitKeys()), QStringLiteral("結束程式（在任何視窗）")});
    rows.append({KeyNames(CloseKeys()), QStringLiteral("關閉所在的視窗")});
    rows.append({KeyNames(QKeySequence::keyBindings(QKeySequence::HelpContents)),
                 QStringLiteral("本說明")});
    return rows;
}

void TForm1::ShowHelp() {
    if (help == nullptr) help = OpenHelpWindow(this, KeyHelpRows());
    help->raise();
    help->activateWindow();
}
