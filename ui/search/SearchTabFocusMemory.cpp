#include "ui/search/SearchTabFocusMemory.h"

namespace vantelo {

void SearchTabFocusMemory::keyReleased(QQuickItem* child, int index)
{
    m_released = child;
    m_releasedIndex = index;
    m_anyReleased = true;
}

bool SearchTabFocusMemory::keyPressed(QQuickItem* child, int index)
{
    if (m_pressedIndex != index) {
        m_pressedIndex = index;
        emit changed();
    }
    if (!m_anyReleased)
        return true;
    return child && child == m_released && index == m_releasedIndex;
}

QQuickItem* SearchTabFocusMemory::rememberedIn(QQuickItem* group) const
{
    QQuickItem* child = m_released;
    if (!group || !child || child == group || !group->isAncestorOf(child) || !child->isVisible())
        return nullptr;
    return child;
}

} // namespace vantelo
