#include "window/HelpWindow.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "window/WindowKeys.h"
#include "window/WindowPlacement.h"
#include "window/WindowTexts.h"

namespace {

void FillRows(QTableWidget& table, const QList<KeyHelpRow>& rows) {
    table.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        table.setItem(row, 0, new QTableWidgetItem(rows[row].keys));
        table.setItem(row, 1, new QTableWidgetItem(rows[row].action));
    }
}

QTableWidget* KeyTable(const QList<KeyHelpRow>& rows, QWidget* parent) {
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, parent);
    table->setObjectName(QStringLiteral("KeyTable"));
    table->setHorizontalHeaderLabels({HelpKeysHeader(), HelpActionHeader()});
    table->verticalHeader()->hide();
    // Rows as tall as a line of text, so the whole table fits on a small screen.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setWordWrap(false);

    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    FillRows(*table, rows);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // As large as its rows and columns, so it needs no scrolling.
    int width = 2 * table->frameWidth();
    for (int column = 0; column < table->columnCount(); ++column) {
        width += table->columnWidth(column);
    }
    int height = 2 * table->frameWidth() + table->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < table->rowCount(); ++row) height += table->rowHeight(row);
    table->setMinimumSize(width, height);
    return table;
}

}  // namespace

void ShowAboutBox(QWidget* parent) { QMessageBox::about(parent, AboutActionText(), AboutText()); }

QWidget* OpenHelpWindow(QWidget* parent, const QList<KeyHelpRow>& rows) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the calculator ends the program even while help is open, also
    // where the platform does not tie the two windows together.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->setWindowTitle(HelpActionText());
    auto* closeKeys = new QShortcut(window);
    closeKeys->setKeys(CloseKeys());
    QObject::connect(closeKeys, &QShortcut::activated, window, &QWidget::close);
    auto* layout = new QVBoxLayout(window);
    QTableWidget* table = KeyTable(rows, window);
    layout->addWidget(table);
    auto* about = new QLabel(AboutText(), window);
    about->setObjectName(QStringLiteral("AboutLabel"));
    about->setOpenExternalLinks(true);
    about->setTextInteractionFlags(Qt::TextBrowserInteraction);
    layout->addWidget(about);
    window->adjustSize();
    PlaceBeside(*window, *parent);
    window->show();
    return window;
}

void ShowKeyRows(QWidget& help, const QList<KeyHelpRow>& rows) {
    auto* table = help.findChild<QTableWidget*>(QStringLiteral("KeyTable"));
    if (table != nullptr) FillRows(*table, rows);
}
