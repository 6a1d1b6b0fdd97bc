#pragma once

#include <QString>
#include <QStringList>

#include "engine/EqualsSteps.h"

// The steps of "=" as the steps window words them, one cell a column, and
// as the tab-separated text its copy takes. No widgets: these are what the
// window shows and copies, tested without it.

// The cells of a conversion row: the symbol read, what was done, the
// operator stack (bottom to top, a space between) and the output so far.
QStringList ConversionCells(const calc::EqualsSteps::ConversionRow& row);

// The cells of an evaluation row: the field (or 結果), the operation with
// its operands and value (or the error, worded as its box words it), and the
// value stack, bottom to top. Values are separated by ", ", or by "; " when
// the decimal separator is itself a comma.
QStringList EvaluationCells(const calc::EqualsSteps::EvaluationRow& row,
                            const QString& decimalSeparator);

// Both tables, each a title line, a header line and one line a row, cells
// separated by tabs, an empty line between them. Time and size linear in
// the steps' TextSize().
QString StepsAsTabSeparatedText(const calc::EqualsSteps& steps, const QString& decimalSeparator);

// `cell` as a table shows it: at most `limit` characters, a longer text
// keeping its end (the stack's top, the newest output) after an ellipsis.
QString CellInView(const QString& cell, qsizetype limit = 2000);
