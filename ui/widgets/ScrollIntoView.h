#pragma once

#include <QObject>

class QQuickItem;

namespace vantelo {

// Where a scrollable view must stand for a span of its content (`start`,
// `length`) to end where the view ends, kept within the content; the view's
// place stays `current` when the content fits the view.
double viewEndOffset(double start, double length, double viewLength, double contentLength, double current);

// Scrolls every scrollable view around `item` (or, for a list, around its
// current row), inner first, so that the item ends at each view's end. QML,
// as the singleton `ScrollIntoView`: `ScrollIntoView.toViewEnd(item)`. False
// when no view holds it.
class ScrollIntoView : public QObject {
    Q_OBJECT
public:
    static ScrollIntoView& instance();

    Q_INVOKABLE static bool toViewEnd(QQuickItem* item);

private:
    ScrollIntoView() = default;
};

} // namespace vantelo
