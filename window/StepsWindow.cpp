/*
 * Shows the steps of one "=" in two read-only tables and copies them as text. The widgets are made
 * at the first Show or Open, and a null `conversion` means they are not there yet. The models
 * write their rows through a bare pointer to the steps, so whatever replaces or gives away `steps`
 * must also reset or suspend both models. Hiding the window remembers its geometry and then shows
 * null steps, which lets the old ones go.
 */
#include "window/StepsWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

#include "window/Accessibility.h"
#include "window/ErrorBox.h"
#include "window/StepsTableModel.h"
#include "window/StepsText.h"
#include "window/WindowKeys.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

// A child of the calculator, so it is deleted with it, yet with Qt::Window a top-level window of
// its own.
TStepsWindow::TStepsWindow(QWidget* calculator)
    : QWidget(calculator, Qt::Window), mainWindow(calculator) {
    setObjectName(QStringLiteral("StepsWindow"));
    setWindowTitle(StepsWindowTitle());
    // Closing the calculator ends the program even while this is open.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TStepsWindow::~TStepsWindow() = default;

// Makes one table with its caption and adds both to the window's layout. The layout must already
// be a QVBoxLayout, as the cast below is not checked. A view does not own its model, so the caller
// gives the model a parent.
QTableView* TStepsWindow::Table(const char* name, const QString& title, StepsTableModel* model) {
    auto* table = new QTableView(this);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(title);
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of stepping from cell to cell.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    // Long stacks and outputs show their newest end.
    table->setTextElideMode(Qt::ElideLeft);
    // Rows of one height, never measured: the view lays out only those in
    // view, however many there are.
    QHeaderView* rows = table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Steps are told apart by what they read, not by a number.
    rows->hide();
    QHeaderView* columns = table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes the width that is left, so BuildWidgets sets widths for the others
    // alone.
    columns->setStretchLastSection(true);
    auto* caption = new QLabel(title, this);
    caption->setBuddy(table);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addWidget(caption);
    // Both tables have the same stretch and so share the spare height equally.
    box->addWidget(table, 1);
    return table;
}

// Must run once: Show and Open both test `conversion` before calling it. Widgets are added from
// top to bottom: the notice, the two tables, the buttons.
void TStepsWindow::BuildWidgets() {
    const StepsTexts& texts = StepsWindowTexts();
    auto* box = new QVBoxLayout(this);
    notice = new QLabel(StepsNoneText(), this);
    notice->setObjectName(QStringLiteral("StepsNotice"));
    notice->setWordWrap(true);
    box->addWidget(notice);
    conversion =
        new StepsTableModel({texts.symbol, texts.action, texts.operatorStack, texts.output}, this);
    evaluation = new StepsTableModel({texts.field, texts.operation, texts.valueStack}, this);
    conversionTable = Table("ConversionTable", StepsConversionTitle(), conversion);
    evaluationTable = Table("EvaluationTable", StepsEvaluationTitle(), evaluation);
    const QFontMetrics metrics = fontMetrics();
    // Widths are counted in full-width ideographs, so they follow the font: where one is 12 pixels
    // wide, chars(15) is 180.
    const auto chars = [&metrics](int n) { return n * metrics.horizontalAdvance(QChar(0x4E00)); };
    conversionTable->setColumnWidth(0, chars(3));
    conversionTable->setColumnWidth(1, chars(15));
    conversionTable->setColumnWidth(2, chars(5));
    evaluationTable->setColumnWidth(0, chars(3));
    evaluationTable->setColumnWidth(1, chars(16));

    auto* copy = new QAction(StepsCopyText(), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, &TStepsWindow::Copy);
    // A shortcut works only for an action that belongs to a widget, so the action is added to the
    // window as well.
    addAction(copy);
    auto* close = new QAction(StepsCloseText(), this);
    QList<QKeySequence> closeKeys = CloseKeys();
    // Escape goes last, so the key shown on the button, the first shortcut, is the first of
    // CloseKeys().
    closeKeys.append(QKeySequence(Qt::Key_Escape));
    close->setShortcuts(closeKeys);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QAction* action : {copy, close}) {
        auto* button = new QPushButton(action->text(), this);
        button->setObjectName(action == copy ? QStringLiteral("CopyButton")
                                             : QStringLiteral("CloseButton"));
        button->setAccessibleName(action->text());
        SetButtonKey(*button, action->shortcuts().first().toString(QKeySequence::NativeText));
        // The button triggers the action, so a click and a key take the same path.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    box->addLayout(buttons);
}

void TStepsWindow::Show(std::shared_ptr<calc::EqualsSteps> shown, const QString& separator) {
    if (conversion == nullptr) BuildWidgets();
    steps = std::move(shown);
    decimalSeparator = separator;
    // The row functions hold this bare pointer, not a share, so the models never keep steps alive
    // that the window has let go. When it is null both tables get 0 rows, which leaves no row to
    // be written from it.
    const calc::EqualsSteps* s = steps.get();
    conversion->Reset(s ? s->ConversionRowCount() : 0,
                      [s](std::size_t row) { return ConversionCells(s->ConversionRowAt(row)); });
    // The separator is captured by value, since rows are written long after the caller's reference
    // may have ended.
    evaluation->Reset(s ? s->EvaluationRowCount() : 0, [s, separator](std::size_t row) {
        return EvaluationCells(s->EvaluationRowAt(row), separator);
    });
    notice->setVisible(s == nullptr);
    // The last rows are where "=" ended: the postfix text and the result.
    for (QTableView* table : {conversionTable, evaluationTable}) {
        // With 5 rows the last is 4; an empty table gives -1 and is passed over.
        const int last = table->model()->rowCount() - 1;
        if (last < 0) continue;
        table->setCurrentIndex(table->model()->index(last, 0));
        table->scrollToBottom();
    }
}

std::shared_ptr<calc::EqualsSteps> TStepsWindow::TakeSteps() {
    // No row may be asked of steps being recorded again. The views are not
    // told, so they are laid out once, when the new steps are shown.
    if (conversion != nullptr) {
        conversion->Suspend();
        evaluation->Suspend();
    }
    // The move leaves `steps` null, so Copy does nothing until Show is called again.
    return std::move(steps);
}

void TStepsWindow::Open() {
    if (conversion == nullptr) BuildWidgets();
    // Empty until the window has been hidden once.
    if (lastGeometry.isEmpty()) {
        // At least 420 high: beside a calculator 300 high it opens at 420, beside one 600 high at
        // 600.
        resize(480, std::max(mainWindow->height(), 420));
        PlaceBeside(*this, *mainWindow);
    } else {
        restoreGeometry(lastGeometry);
    }
    show();
    raise();
    activateWindow();
    conversionTable->setFocus();
}

void TStepsWindow::hideEvent(QHideEvent* event) {
    // Saved before the tables are emptied, for the next Open to restore.
    lastGeometry = saveGeometry();
    // Closed, it keeps no steps: opening again shows those of the last "=".
    if (conversion != nullptr) Show(nullptr, decimalSeparator);
    QWidget::hideEvent(event);
}

void TStepsWindow::Copy() {
    if (!steps) return;
    try {
        const std::size_t size = steps->TextSize();
        // Beyond this a copy is no help to a reader, and its text alone
        // would take hundreds of megabytes.
        constexpr std::size_t kMostCopied = std::size_t{64} << 20;
        // The size is checked before any text is made; exactly 67,108,864 is still copied.
        if (size > kMostCopied) {
            ShowApplicationBox(this, StepsTooLongToCopyText(size));
            return;
        }
        QApplication::clipboard()->setText(StepsAsTabSeparatedText(*steps, decimalSeparator));
    } catch (const std::bad_alloc&) {
        // Caught here because an exception must not pass out of a slot into Qt's event loop. The
        // clipboard is set only after the whole text is made, so running out while making it
        // leaves the old contents.
        emit OutOfMemory();
    }
}
