/*
 * Turns the recorded rows of one "=" into the cells of two tables, and into one tab-separated text
 * made from those same cells, so a copy reads like the tables. Each row is worded from its own
 * record alone, with the captions taken from the window texts, so rows can be asked for in any
 * order. A row's cells must stay in the order of the headers, which are listed both here for the
 * copy and where the window makes its models.
 */
#include "window/StepsText.h"

#include "window/ErrorBox.h"
#include "window/WindowTexts.h"

namespace {

using calc::EqualsSteps;

// The length is passed along because a string_view need not end in a null character.
QString Ascii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text); }

QString OperatorStack(const std::string& stack) {
    QString shown;
    // Room for each operator and a space: "+*(" is shown as "+ * (", 5 characters of the 6
    // reserved.
    shown.reserve(2 * static_cast<qsizetype>(stack.size()));
    for (const char op : stack) {
        if (!shown.isEmpty()) shown += QLatin1Char(' ');
        shown += QLatin1Char(op);
    }
    return shown;
}

// What one character did, clause by clause, in the order it did it.
QString ConversionAction(const EqualsSteps::ConversionRow& row) {
    const StepsTexts& texts = StepsWindowTexts();
    QStringList done;
    const char c = row.symbol;
    // A digit or a point has this one clause; none of those below is joined to it.
    if ((c >= '0' && c <= '9') || c == '.') return texts.writeToOutput;
    for (const char op : row.taken) done.append(texts.takeOperator.arg(QLatin1Char(op)));
    if (row.openDropped) done.append(texts.dropOpen);
    if (c == ')' && !row.openDropped) done.append(texts.noOpen);
    if (row.powerKept) done.append(texts.powerKept);
    // A leading minus is worded as such even if the row also names a pushed operator.
    if (row.leadingMinus) {
        done.append(texts.leadingMinus);
    } else if (row.pushed != 0) {
        done.append(texts.pushOperator);
    }
    if (c == '=' && row.taken.empty()) done.append(texts.stackEmpty);
    if (done.isEmpty()) done.append(texts.skipped);
    return done.join(QStringLiteral("，"));
}

QString ValueSeparator(const QString& decimalSeparator) {
    // Beside a decimal comma, "1,5, 2" could be read as three values; "1,5; 2" cannot.
    return decimalSeparator == QStringLiteral(",") ? QStringLiteral("; ") : QStringLiteral(", ");
}

QString EvaluationOperation(const EqualsSteps::EvaluationRow& row) {
    using Kind = EqualsSteps::EvaluationRow::Kind;
    const QString applied =
        QStringLiteral("%1 %2 %3").arg(Utf8(row.left), Ascii(row.field), Utf8(row.right));
    const bool hasOperands = !row.left.empty();
    switch (row.kind) {
        case Kind::kNumber: return StepsWindowTexts().pushValue;
        case Kind::kOperator: return QStringLiteral("%1 = %2").arg(applied, Utf8(row.value));
        case Kind::kResult: return Utf8(row.value);
        // An error is worded below the switch, since its text depends on whether the row has
        // operands.
        case Kind::kError: break;
    }
    const QString message = ErrorBoxText(Utf8(row.value));
    return hasOperands ? QStringLiteral("%1：%2").arg(applied, message) : message;
}

void AppendLine(QString& text, const QStringList& cells) {
    text += cells.join(QLatin1Char('\t'));
    text += QLatin1Char('\n');
}

}  // namespace

QStringList ConversionCells(const EqualsSteps::ConversionRow& row) {
    return {QString(QLatin1Char(row.symbol)), ConversionAction(row), OperatorStack(row.stack),
            Ascii(row.output)};
}

QStringList EvaluationCells(const EqualsSteps::EvaluationRow& row,
                            const QString& decimalSeparator) {
    QStringList stack;
    for (const std::string& value : row.stack) stack.append(Utf8(value));
    // The result's own error (an overflow on rounding) arose at no field.
    const bool atResult =
        row.kind == EqualsSteps::EvaluationRow::Kind::kResult || row.field.empty();
    const QString field = atResult ? StepsWindowTexts().result : Ascii(row.field);
    return {field, EvaluationOperation(row), stack.join(ValueSeparator(decimalSeparator))};
}

QString StepsAsTabSeparatedText(const EqualsSteps& steps, const QString& decimalSeparator) {
    const StepsTexts& texts = StepsWindowTexts();
    QString text;
    // Reserved in one go, so a long text is not moved repeatedly as its lines are added.
    text.reserve(static_cast<qsizetype>(steps.TextSize()));
    AppendLine(text, {StepsConversionTitle()});
    AppendLine(text, {texts.symbol, texts.action, texts.operatorStack, texts.output});
    for (std::size_t row = 0; row < steps.ConversionRowCount(); ++row) {
        AppendLine(text, ConversionCells(steps.ConversionRowAt(row)));
    }
    text += QLatin1Char('\n');
    AppendLine(text, {StepsEvaluationTitle()});
    AppendLine(text, {texts.field, texts.operation, texts.valueStack});
    for (std::size_t row = 0; row < steps.EvaluationRowCount(); ++row) {
        AppendLine(text, EvaluationCells(steps.EvaluationRowAt(row), decimalSeparator));
    }
    return text;
}

QString CellInView(const QString& cell, qsizetype limit) {
    if (cell.size() <= limit) return cell;
    // The ellipsis counts towards the limit: 3000 characters at a limit of 2000 become "…" and the
    // last 1999. `limit` must be at least 1, because right() answers a negative count with the
    // whole text.
    return QStringLiteral("…") + cell.right(limit - 1);
}
