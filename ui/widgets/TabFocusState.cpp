/*
 * Tracks which row of a scope has the focus across one key press and remembers its position for a
 * later return. keyDown stores the focused row, moveAlong may shift the focus, and keyUp compares
 * the row focused then with the stored one, so it needs a keyDown on the same scope first. restore
 * goes by the position that keyUp or the setter left behind.
 */
#include "ui/widgets/TabFocusState.h"

#include "ui/widgets/FocusTraversal.h"

#include <QQuickItem>
#include <algorithm>

namespace vantelo {

TabFocusState::TabFocusState(QObject* parent) : QObject(parent) {}

void TabFocusState::keyDown(QQuickItem* scope) { m_keyDownChild = focusedChild(scope); }

bool TabFocusState::moveAlong(QQuickItem* scope, int key)
{
    const int step = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
    QQuickItem* current = focusedChild(scope);
    if (step == 0 || !current)
        return false;
    const QList<QQuickItem*> rows = focusChildren(scope);
    // With three rows, Up from index 0 gives -1 and Down from index 2 gives 3; both fail the range
    // check, so the focus does not wrap around.
    const qsizetype next = rows.indexOf(current) + step;
    if (next < 0 || next >= rows.size())
        return false;
    rows.at(next)->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

int TabFocusState::keyUp(QQuickItem* scope)
{
    QQuickItem* now = focusedChild(scope);
    if (!now)
        return NoFocus;
    setRememberedPosition(focusPosition(scope, now));
    // m_keyDownChild is a QPointer: a row destroyed since keyDown reads as null, and the outcome
    // is Moved.
    return now == m_keyDownChild ? Stayed : Moved;
}

void TabFocusState::setRememberedPosition(int position)
{
    if (position == m_rememberedPosition)
        return;
    m_rememberedPosition = position;
    emit rememberedPositionChanged();
}

void TabFocusState::restore(QQuickItem* scope) { restoreTabFocus(*this, scope); }

void TabFocusState::focusFirst(QQuickItem* scope, int reason)
{
    if (focusedChild(scope))
        return;
    const QList<QQuickItem*> rows = focusChildren(scope);
    if (!rows.isEmpty())
        rows.first()->forceActiveFocus(static_cast<Qt::FocusReason>(reason));
}

bool TabFocusState::holdsFocus(QQuickItem* scope) const { return focusedChild(scope) != nullptr; }

void restoreTabFocus(TabFocusState& state, QQuickItem* scope)
{
    const QList<QQuickItem*> rows = focusChildren(scope);
    if (rows.isEmpty())
        return;
    if (state.rememberedPosition() < 0) {
        if (!focusedChild(scope))
            rows.first()->forceActiveFocus(Qt::TabFocusReason);
        return;
    }
    // Compared through focusPosition, the measure keyUp stored, and not by the index in `rows`.
    const auto match = std::find_if(rows.cbegin(), rows.cend(), [&](QQuickItem* row) {
        return focusPosition(scope, row) == state.rememberedPosition();
    });
    (match != rows.cend() ? *match : rows.first())->forceActiveFocus(Qt::TabFocusReason);
}

} // namespace vantelo
