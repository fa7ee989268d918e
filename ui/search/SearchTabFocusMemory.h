#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <unordered_map>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class TabFocusState;

// Where the keys left the focus on the search tab: the control that held it
// when the last key went up, and the row it stood on in a list or strip (-1
// elsewhere). A key that comes down on another control was aimed at the one
// the focus has just left (a held key, or one that moved the focus into a
// group), so the groups let it do nothing. Before the first key went up
// every key acts. Each group also remembers the position of its control that
// a key went up on last, and a group entered again gives the focus back
// there (restoreTabFocus), to its first control when none stands there.
// QML: `SearchTabFocusMemory { id: memory }`.
class SearchTabFocusMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int rememberedIndex READ rememberedIndex NOTIFY changed)
public:
    using QObject::QObject;

    // A key went up on `child` (at `index`) inside `group`.
    Q_INVOKABLE void keyReleased(QQuickItem* group, QQuickItem* child, int index);
    // A key came down on `child` (at `index`): whether it may act.
    Q_INVOKABLE bool keyPressed(QQuickItem* child, int index);
    // `group` is entered: its remembered control gets the focus, else its
    // first one.
    Q_INVOKABLE void restore(QQuickItem* group);

    int rememberedIndex() const { return m_pressedIndex; }

signals:
    void changed();

private:
    TabFocusState& stateOf(QQuickItem* group);

    QPointer<QQuickItem> m_released;
    int m_releasedIndex = -1;
    bool m_anyReleased = false;
    int m_pressedIndex = -1;
    // Owned as children of this object.
    std::unordered_map<const QQuickItem*, TabFocusState*> m_groups;
};

} // namespace vantelo
