#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

namespace vantelo {

// Where the keys left the focus on the search tab: the control that held it
// when the last key went up, and the row it stood on in a list or strip (-1
// elsewhere). A key that comes down on another control was aimed at the one
// the focus has just left (a held key, or one that moved the focus into a
// group), so the groups let it do nothing. Before the first key went up
// every key acts.
// QML: `SearchTabFocusMemory { id: memory }`.
class SearchTabFocusMemory : public QObject {
    Q_OBJECT
    Q_PROPERTY(int rememberedIndex READ rememberedIndex NOTIFY changed)
public:
    using QObject::QObject;

    // A key went up on `child` (at `index`).
    Q_INVOKABLE void keyReleased(QQuickItem* child, int index);
    // A key came down on `child` (at `index`): whether it may act.
    Q_INVOKABLE bool keyPressed(QQuickItem* child, int index);
    // The remembered control when it still lies inside `group` and shows,
    // else null: the group then gives the focus to its first control.
    Q_INVOKABLE QQuickItem* rememberedIn(QQuickItem* group) const;

    int rememberedIndex() const { return m_pressedIndex; }

signals:
    void changed();

private:
    QPointer<QQuickItem> m_released;
    int m_releasedIndex = -1;
    bool m_anyReleased = false;
    int m_pressedIndex = -1;
};

} // namespace vantelo
