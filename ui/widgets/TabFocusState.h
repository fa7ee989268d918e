#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace vantelo {

// The focus memory of a keyboard-driven tab (the Settings tab, the library
// list, the Libraries side list, the search tab's groups, a settings page):
// the row focused when a key went down, and the position of the row that had
// the focus last, to return to when the tab gains the focus again.
//
// QML: `TabFocusState { id: memory }`; on a key the rows left alone:
//   memory.keyDown(scope); memory.moveAlong(scope, key);
//   if (memory.keyUp(scope) === TabFocusState.Stayed) ...the tab's own keys
// and `onActiveFocusChanged: if (activeFocus) memory.restore(scope)`.
class TabFocusState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rememberedPosition READ rememberedPosition WRITE setRememberedPosition NOTIFY
                   rememberedPositionChanged)
public:
    enum KeyOutcome { NoFocus, Moved, Stayed };
    Q_ENUM(KeyOutcome)

    explicit TabFocusState(QObject* parent = nullptr);

    // -1 until a key went up in the tab.
    int rememberedPosition() const { return m_rememberedPosition; }
    // A tab that knows its row without keys (the entry of the page shown)
    // says it here; -1 forgets.
    void setRememberedPosition(int position);

    // Remembers the row of `scope` that has the focus as the key goes down.
    Q_INVOKABLE void keyDown(QQuickItem* scope);
    // The arrow-key traversal along the rows: Down to the next row, Up to the
    // previous one; false at either end and for other keys.
    Q_INVOKABLE bool moveAlong(QQuickItem* scope, int key);
    // Remembers the position of the row focused now and tells whether the
    // key moved the focus off the row it found at keyDown.
    Q_INVOKABLE int keyUp(QQuickItem* scope);
    // The tab gained the focus: back to the remembered row (the first row
    // when none stands there); with nothing remembered the first row, unless
    // a row has the focus already.
    Q_INVOKABLE void restore(QQuickItem* scope);
    // The first row of `scope` gets the focus unless one of its rows has it;
    // `reason` (a Qt::FocusReason) decides whether the row shows it as a
    // keyboard focus.
    Q_INVOKABLE void focusFirst(QQuickItem* scope, int reason = Qt::TabFocusReason);
    // Whether one of the rows of `scope` has the focus.
    Q_INVOKABLE bool holdsFocus(QQuickItem* scope) const;

signals:
    void rememberedPositionChanged();

private:
    QPointer<QQuickItem> m_keyDownChild;
    int m_rememberedPosition = -1;
};

// The restore step of a tab that gains the focus (see TabFocusState::restore).
void restoreTabFocus(TabFocusState& state, QQuickItem* scope);

} // namespace vantelo
