#pragma once

#include <QAccessibleObject>

class QQuickItem;

namespace vantelo {

// What assistive technology sees of a text input that hides its text
// (password echo): the label, the state and only the masked text it
// displays. Qt Quick's own interface hands the clear text to any client
// (value and text interface alike).
class PasswordFieldAccessible : public QAccessibleObject, public QAccessibleTextInterface {
public:
    explicit PasswordFieldAccessible(QQuickItem* input);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QWindow* window() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text interface, over the masked text.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override { return shownText().size(); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override;

private:
    QQuickItem* input() const;
    QString shownText() const;
    QString attached(const char* name) const;
};

// Whether a text input's echo mode hides its text (every mode but the normal one).
bool hidesInputText(const QObject* input);

// Puts PasswordFieldAccessible in front of Qt Quick's interface for every
// text input created with a hiding echo mode. Safe to call twice.
void installPasswordFieldAccessibility();

} // namespace vantelo
