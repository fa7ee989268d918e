#include "ui/widgets/FocusTraversal.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace vantelo {

std::optional<double> traversalOrderOf(const QQuickItem* item, const QQuickItem* stop)
{
    for (const QQuickItem* up = item; up && up != stop; up = up->parentItem()) {
        const QVariant order = up->property("traversalOrder");
        bool isNumber = false;
        const double value = order.toDouble(&isNumber);
        if (order.isValid() && !order.isNull() && isNumber && std::isfinite(value))
            return value;
    }
    return std::nullopt;
}

namespace {

// Depth first in stacking order, which is the order a Column or a Repeater
// lays its rows out in; a focusable item ends the descent.
void collectFocusRows(QQuickItem* item, QList<QQuickItem*>& rows)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        // Controls say it with their focus policy; a scrolling view only
        // holds the rows, unless it is a list that takes the focus itself
        // and moves along its rows with the keys.
        const QVariant policy = child->property("focusPolicy");
        const bool keyedList = child->inherits("QQuickItemView") && child->activeFocusOnTab();
        const bool scroller = child->inherits("QQuickScrollView") || child->inherits("QQuickFlickable");
        if (keyedList
            || (!scroller && (child->activeFocusOnTab() || (policy.isValid() && (policy.toInt() & Qt::TabFocus)))))
            rows.append(child);
        else
            collectFocusRows(child, rows);
    }
}

} // namespace

QList<QQuickItem*> focusChildren(QQuickItem* scope)
{
    QList<QQuickItem*> rows;
    if (scope)
        collectFocusRows(scope, rows);
    return rows;
}

QQuickItem* focusedChild(QQuickItem* scope)
{
    if (!scope || !scope->window())
        return nullptr;
    QQuickItem* focused = scope->window()->activeFocusItem();
    if (!focused)
        return nullptr;
    for (QQuickItem* row : focusChildren(scope)) {
        if (row == focused || row->isAncestorOf(focused))
            return row;
    }
    return nullptr;
}

int focusPosition(QQuickItem* scope, QQuickItem* child)
{
    if (!child)
        return -1;
    if (const std::optional<double> order = traversalOrderOf(child, scope))
        return static_cast<int>(*order);
    return static_cast<int>(focusChildren(scope).indexOf(child));
}

} // namespace vantelo
