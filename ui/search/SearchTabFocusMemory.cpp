/*
 * Judges each key press against the last release and keeps one TabFocusState per group, which
 * keyReleased updates and restore reads back.
 */
#include "ui/search/SearchTabFocusMemory.h"

#include "ui/widgets/TabFocusState.h"

namespace vantelo {

void SearchTabFocusMemory::keyReleased(QQuickItem* group, QQuickItem* child, int index)
{
    m_released = child;
    m_releasedIndex = index;
    m_anyReleased = true;
    if (group)
        stateOf(group).keyUp(group);
}

bool SearchTabFocusMemory::keyPressed(QQuickItem* child, int index)
{
    if (m_pressedIndex != index) {
        m_pressedIndex = index;
        emit changed();
    }
    if (!m_anyReleased)
        return true;
    // Item and index must both match: a release at row 2 followed by a press at row 3 is refused.
    // The null check keeps a missing child from matching a released item that was destroyed.
    return child && child == m_released && index == m_releasedIndex;
}

void SearchTabFocusMemory::restore(QQuickItem* group)
{
    if (group)
        restoreTabFocus(stateOf(group), group);
}

TabFocusState& SearchTabFocusMemory::stateOf(QQuickItem* group)
{
    auto it = m_groups.find(group);
    if (it == m_groups.end())
        it = m_groups.emplace(group, new TabFocusState(this)).first;
    return *it->second;
}

} // namespace vantelo
