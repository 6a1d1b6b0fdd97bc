#pragma once

#include <QWidget>
#include <memory>
#include <span>

class QKeyEvent;
class QPushButton;

namespace Ui {
class TForm1;
}

// The calculator's one window. It holds the four read-only fields and the 21
// buttons; every handler reads a field, asks the engine, and writes it back.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Handler = void (TForm1::*)();
    // One row a button: the button, the entry symbol or command it stands for
    // (also the character that presses it), and its click handler.
    struct Binding;
    static std::span<const Binding> Bindings();

    void FormCreate();
    void WireButtons();
    void WireKeys();
    void KeepEntryUnselectedOnFocus();
    // Every handler runs through here: an error it raises is reported in a
    // box and the window goes on, so nothing unwinds through Qt.
    void Run(Handler handler);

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
    void NCaculateClick();

    void InputSecKeyPress(QObject* sender, const QKeyEvent& key);
    void N0KeyPress(QObject* sender, const QKeyEvent& key);
    void FormKeyPress(QObject* sender, const QKeyEvent& key);
    void PressButtonForKey(const QKeyEvent& key);
    bool CopyOrPaste(QObject* focused, const QKeyEvent& key);
    void PasteClipboard();
    void CopyResult();
    void WireContextMenus();
    QPushButton* ButtonForCharacter(char c) const;

    void EditEntry(char command);

    std::unique_ptr<Ui::TForm1> ui;
};
