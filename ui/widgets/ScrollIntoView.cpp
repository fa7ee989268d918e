/*
 * Computes scroll offsets and applies them to the flickable views around an item. The free
 * functions are plain arithmetic on offsets measured from the start of the content; the
 * ScrollIntoView methods read a view's geometry through its properties, subtract the view's
 * origin, call one of these functions and add the origin back before writing. toViewEnd and
 * intoView walk up through the enclosing views, while toScrollerEdge moves a single one.
 */
#include "ui/widgets/ScrollIntoView.h"

#include <QQuickItem>
#include <algorithm>

namespace vantelo {

double viewEndOffset(double start, double length, double viewLength, double contentLength, double current)
{
    // This return also guards the clamp below, whose upper bound would otherwise be negative.
    if (contentLength <= viewLength)
        return current;
    // A span at 500 of length 50 in a view of 300 over content of 1000 gives 250; a span at 100
    // would give -150 and is held at 0.
    return std::clamp(start + length - viewLength, 0.0, contentLength - viewLength);
}

double viewStartOffset(double start, double viewLength, double contentLength, double current)
{
    if (contentLength <= viewLength)
        return current;
    // Near the end of the content the span cannot reach the view's start: 900 in a view of 300
    // over 1000 stops at 700.
    return std::clamp(start, 0.0, contentLength - viewLength);
}

namespace {

bool viewScrollsAlong(const QQuickItem& view, Qt::Orientation axis)
{
    return axis == Qt::Vertical ? view.property("contentHeight").toDouble() > view.height()
                                : view.property("contentWidth").toDouble() > view.width();
}

// Moves every flickable enclosing `target`, inner first (a tile of a sideways
// strip, then the strip inside the page's list), to the offsets `place` gives
// for the item's top left in the view's content; each view then stands for
// the item in the next one. False when no view encloses it.
template<typename Place>
bool scrollEnclosingViews(QQuickItem* target, Place place)
{
    bool scrolled = false;
    for (QQuickItem* view = target->parentItem(); view; view = view->parentItem()) {
        // Items between the target and the next flickable are skipped; mapToItem accounts for
        // their positions.
        if (!view->inherits("QQuickFlickable"))
            continue;
        // The position must be taken relative to the content item, which moves with scrolling;
        // relative to the view it would change with the current offset.
        auto* content = qvariant_cast<QQuickItem*>(view->property("contentItem"));
        if (!content)
            break;
        place(*view, *target, target->mapToItem(content, QPointF(0, 0)));
        scrolled = true;
        target = view;
    }
    return scrolled;
}

} // namespace

double showingOffset(double start, double length, double viewLength, double endMargin, double contentLength,
                     double current)
{
    const double room = std::max(viewLength - endMargin, 0.0);
    // Zero when the content is shorter than the view, which keeps the clamp bounds in order and
    // puts such a view at 0.
    const double furthest = std::max(contentLength - viewLength, 0.0);
    double offset = current;
    // With a view of 400, a margin of 80 and an offset of 0, the room is 320: a span from 500 to
    // 550 moves the view to 230, and one from 100 to 150 leaves it alone. Testing the length first
    // keeps the start of an overlong span visible.
    if (start < current || length > room)
        offset = start;
    else if (start + length > current + room)
        offset = start + length - room;
    return std::clamp(offset, 0.0, furthest);
}

ScrollIntoView& ScrollIntoView::instance()
{
    static ScrollIntoView scroller;
    return scroller;
}

bool ScrollIntoView::toViewEnd(QQuickItem* item)
{
    if (!item)
        return false;
    // A list holding the focus stands for its current row.
    auto* row = qvariant_cast<QQuickItem*>(item->property("currentItem"));
    // An item without a current row, or without that property at all, yields null here and is
    // scrolled to itself.
    return scrollEnclosingViews(row ? row : item, [](QQuickItem& view, QQuickItem& target, QPointF place) {
        // Content coordinates start at the view's origin (a list's header may lie above 0).
        const double originX = view.property("originX").toDouble();
        // With an origin of -40, an item at 100 lies 140 from the start of the content.
        const double originY = view.property("originY").toDouble();
        const double x = viewEndOffset(place.x() - originX, target.width(), view.width(),
                                       view.property("contentWidth").toDouble(),
                                       view.property("contentX").toDouble() - originX);
        const double y = viewEndOffset(place.y() - originY, target.height(), view.height(),
                                       view.property("contentHeight").toDouble(),
                                       view.property("contentY").toDouble() - originY);
        view.setProperty("contentX", x + originX);
        view.setProperty("contentY", y + originY);
    });
}

bool ScrollIntoView::toScrollerEdge(QQuickItem* item, Qt::Orientation axis, bool atEnd)
{
    if (!item)
        return false;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        // Content exactly as long as the view does not count as scrolling, so the walk goes on to
        // the next ancestor.
        if (!view->inherits("QQuickFlickable") || !viewScrollsAlong(*view, axis))
            continue;
        auto* content = qvariant_cast<QQuickItem*>(view->property("contentItem"));
        if (!content)
            return false;
        const bool vertical = axis == Qt::Vertical;
        const QPointF place = item->mapToItem(content, QPointF(0, 0));
        const char* offsetName = vertical ? "contentY" : "contentX";
        const double origin = view->property(vertical ? "originY" : "originX").toDouble();
        const double start = (vertical ? place.y() : place.x()) - origin;
        const double viewLength = vertical ? view->height() : view->width();
        const double contentLength = view->property(vertical ? "contentHeight" : "contentWidth").toDouble();
        const double current = view->property(offsetName).toDouble() - origin;
        // The item's extent matters only when aligning ends; aligning starts needs just its
        // position.
        const double offset = atEnd ? viewEndOffset(start, vertical ? item->height() : item->width(), viewLength,
                                                    contentLength, current)
                                    : viewStartOffset(start, viewLength, contentLength, current);
        view->setProperty(offsetName, offset + origin);
        return true;
    }
    return false;
}

bool ScrollIntoView::intoView(QQuickItem* item, double endMargin)
{
    if (!item)
        return false;
    // Only contentY is written, so sideways positions stay as they are. The margin is kept free in
    // each enclosing view, not just the outermost.
    return scrollEnclosingViews(item, [endMargin](QQuickItem& view, QQuickItem& target, QPointF place) {
        const double originY = view.property("originY").toDouble();
        const double y = showingOffset(place.y() - originY, target.height(), view.height(), endMargin,
                                       view.property("contentHeight").toDouble(),
                                       view.property("contentY").toDouble() - originY);
        view.setProperty("contentY", y + originY);
    });
}

} // namespace vantelo
