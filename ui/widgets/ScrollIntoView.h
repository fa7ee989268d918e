#pragma once

#include <QObject>

class QQuickItem;

namespace vantelo {

// Where a scrollable view must stand for a span of its content (`start`,
// `length`) to end where the view ends, kept within the content; the view's
// place stays `current` when the content fits the view.
double viewEndOffset(double start, double length, double viewLength, double contentLength, double current);
// Where a scrollable view must stand, moving the least, for a span of its
// content to lie inside it with `endMargin` kept free at its end (what a
// floating bar covers); the view stays at `current` when the span shows
// already. A span longer than the room shows its start.
double showingOffset(double start, double length, double viewLength, double endMargin, double contentLength,
                     double current);

// The same for the span to start where the view starts.
double viewStartOffset(double start, double viewLength, double contentLength, double current);

// Scrolls every scrollable view around `item` (or, for a list, around its
// current row), inner first, so that the item ends at each view's end. QML,
// as the singleton `ScrollIntoView`: `ScrollIntoView.toViewEnd(item)`. False
// when no view holds it. `ScrollIntoView.intoView(item, endMargin)` scrolls
// only as far as needed to show the item (a settings row reached by Tab),
// clear of `endMargin` at the bottom of each view.
class ScrollIntoView : public QObject {
    Q_OBJECT
public:
    static ScrollIntoView& instance();

    Q_INVOKABLE static bool toViewEnd(QQuickItem* item);
    // Scrolls the nearest view around `item` whose content is longer than
    // the view along `axis` (a list as tall as its rows inside a page's
    // scrolling view is passed over) so that the item starts, or with
    // `atEnd` ends, where that view does. False when no such view holds it.
    Q_INVOKABLE static bool toScrollerEdge(QQuickItem* item, Qt::Orientation axis, bool atEnd);
    Q_INVOKABLE static bool intoView(QQuickItem* item, double endMargin = 0);

private:
    ScrollIntoView() = default;
};

} // namespace vantelo
