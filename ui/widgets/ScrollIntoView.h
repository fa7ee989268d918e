#pragma once

#include <QObject>

class QQuickItem;

namespace vantelo {

// Where a scrollable view must stand for a span of its content (`start`,
// `length`) to end where the view ends, kept within the content; the view's
// place stays `current` when the content fits the view.
double viewEndOffset(double start, double length, double viewLength, double contentLength, double current);

// The same for the span to start where the view starts.
double viewStartOffset(double start, double viewLength, double contentLength, double current);

// Scrolls every scrollable view around `item` (or, for a list, around its
// current row), inner first, so that the item ends at each view's end. QML,
// as the singleton `ScrollIntoView`: `ScrollIntoView.toViewEnd(item)`. False
// when no view holds it.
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

private:
    ScrollIntoView() = default;
};

} // namespace vantelo
