#pragma once

#include <QByteArray>
#include <QWidget>
#include <memory>

#include "engine/EqualsSteps.h"

class QLabel;
class QTableView;
class StepsTableModel;

// The steps window 運算步驟 beside the calculator: the steps of one "=" in
// two tables, 轉換 (one row a character of the entry and "=") and 計算 (one
// row a field of the postfix text, then the result or the error). Only the
// rows in view are laid out and written, so an entry of any length opens at
// once. 複製 and Ctrl+C copy both tables as tab-separated text; Ctrl+W and
// Escape close it, which lets the steps go.
class TStepsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TStepsWindow(QWidget* mainWindow);
    ~TStepsWindow() override;

    // Shows `steps` (null: no "=" yet), their values separated as with
    // `decimalSeparator`.
    void Show(std::shared_ptr<calc::EqualsSteps> steps, const QString& decimalSeparator);
    // The steps shown, no longer shown, for the next "=" to record into
    // their memory; null when there are none.
    std::shared_ptr<calc::EqualsSteps> TakeSteps();
    // Opens the window beside the calculator the first time, where it was
    // after that; an open window comes to the front.
    void Open();
    // Open: a later "=" shows its steps here.
    bool Following() const { return isVisible(); }

signals:
    // A copy ran out of memory; the calculator says so.
    void OutOfMemory();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void BuildWidgets();
    QTableView* Table(const char* name, const QString& title, StepsTableModel* model);
    void Copy();

    QWidget* mainWindow;
    std::shared_ptr<calc::EqualsSteps> steps;
    QString decimalSeparator;
    StepsTableModel* conversion = nullptr;
    StepsTableModel* evaluation = nullptr;
    QTableView* conversionTable = nullptr;
    QTableView* evaluationTable = nullptr;
    QLabel* notice = nullptr;
    QByteArray lastGeometry;
};
