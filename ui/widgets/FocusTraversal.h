#pragma once

#include <QList>
#include <optional>

class QQuickItem;

namespace vantelo {

// Keyboard and remote-control focus inside the tab pages. An item marks its
// place in the arrow-key order with a number property "traversalOrder"
// (undefined: no mark).

// The order number of the nearest marked item from `item` upwards (itself
// included), stopping before `stop`; none when no item on the way is marked.
std::optional<double> traversalOrderOf(const QQuickItem* item, const QQuickItem* stop = nullptr);

// The focusable rows of `scope` in layout order: the visible, enabled items
// inside it that take the focus by keyboard and lie in no other such item
// (a row's own button belongs to the row). A list that takes the focus
// itself is one row; other scrolling views only hold rows.
QList<QQuickItem*> focusChildren(QQuickItem* scope);

// The row of `scope` that holds the keyboard focus, itself or inside; nullptr
// when none does.
QQuickItem* focusedChild(QQuickItem* scope);

// Where `child` stands among the rows of `scope`: its order mark as a whole
// number, else its index among the rows; -1 for no child.
int focusPosition(QQuickItem* scope, QQuickItem* child);

} // namespace vantelo
