#pragma once

#include <QAccessibleWidget>

class TextField;

// What assistive technology reads of a TextField: the whole text, its length,
// any range of it and the selection, all from the stored text and never by
// laying it out; geometry only for the characters in view.
class TextFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextFieldAccessible(TextField* field);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TextField* Field() const;
    // The piece of kind `boundaryType` that holds `offset`.
    QString Piece(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                  int* endOffset) const;
};

// Makes the accessibility framework use TextFieldAccessible for every
// TextField; safe to call more than once.
void InstallTextFieldAccessibility();
