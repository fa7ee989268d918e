#include "ui/shell/keys/ListKeys.h"

#include "ui/widgets/ScrollIntoView.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {

// ItemView.PositionMode
constexpr int kBeginning = 0;
constexpr int kEnd = 2;
constexpr int kContain = 4;

bool isGrid(const QQuickItem& view)
{
    return view.property("cellHeight").isValid();
}

bool isHorizontal(const QQuickItem& view)
{
    const QVariant flow = view.property("flow");
    if (isGrid(view))
        return flow.isValid() && flow.toInt() == 1;  // GridView.FlowTopToBottom scrolls sideways
    return view.property("orientation").toInt() == Qt::Horizontal;
}

// A list as tall as its rows (laid out in a page's scrolling view) does not
// scroll itself: the view around it shows its rows.
bool listGrowsWithItsRows(const QQuickItem& view, bool horizontal)
{
    const qreal content = view.property(horizontal ? "contentWidth" : "contentHeight").toReal();
    return content <= (horizontal ? view.width() : view.height());
}

// The nearest view around `view` that scrolls the way the list runs.
const QQuickItem* listKeysScroller(const QQuickItem& view, bool horizontal)
{
    for (const QQuickItem* up = view.parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable") && !listGrowsWithItsRows(*up, horizontal))
            return up;
    }
    return nullptr;
}

} // namespace

ListKeys::ListKeys(QObject* view) : QObject(view), m_view(qobject_cast<QQuickItem*>(view)) {}

ListKeys* ListKeys::qmlAttachedProperties(QObject* object)
{
    return new ListKeys(object);
}

void ListKeys::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_view) {
        if (enabled) {
            m_view->installEventFilter(this);
            m_view->setActiveFocusOnTab(true);
            // Animated moves make a jump over thousands of rows take minutes.
            m_view->setProperty("highlightMoveDuration", 0);
            m_view->setProperty("keyNavigationEnabled", true);
        } else {
            m_view->removeEventFilter(this);
        }
    }
    emit enabledChanged();
}

int ListKeys::rowsPerPage() const
{
    if (!m_view)
        return 1;
    const bool horizontal = isHorizontal(*m_view);
    qreal extent = horizontal ? m_view->width() : m_view->height();
    // A page is what the view around such a list shows of it.
    if (listGrowsWithItsRows(*m_view, horizontal)) {
        if (const QQuickItem* scroller = listKeysScroller(*m_view, horizontal))
            extent = std::min(extent, horizontal ? scroller->width() : scroller->height());
    }
    if (isGrid(*m_view)) {
        const qreal cellAlong = m_view->property(horizontal ? "cellWidth" : "cellHeight").toReal();
        const qreal cellAcross = m_view->property(horizontal ? "cellHeight" : "cellWidth").toReal();
        const qreal across = horizontal ? m_view->height() : m_view->width();
        const int lines = cellAlong > 0 ? std::max(1, int(extent / cellAlong)) : 1;
        const int perLine = cellAcross > 0 ? std::max(1, int(across / cellAcross)) : 1;
        return lines * perLine;
    }
    const QQuickItem* row = m_view->property("currentItem").value<QQuickItem*>();
    if (!row) {
        // No current row yet: any row drawn tells the size.
        const auto* content = m_view->property("contentItem").value<QQuickItem*>();
        const QList<QQuickItem*> drawn = content ? content->childItems() : QList<QQuickItem*>{};
        const auto sized = std::find_if(drawn.cbegin(), drawn.cend(), [&](const QQuickItem* item) {
            return item->isVisible() && (horizontal ? item->width() : item->height()) > 0;
        });
        row = sized == drawn.cend() ? nullptr : *sized;
    }
    const qreal spacing = m_view->property("spacing").toReal();
    const qreal rowExtent = row ? (horizontal ? row->width() : row->height()) + spacing : 0;
    return rowExtent > 0 ? std::max(1, int(std::floor(extent / rowExtent))) : 1;
}

bool ListKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_enabled)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event));
    // A list reached by Tab starts on its first row, so the keys act at once.
    if (event->type() == QEvent::FocusIn && m_view->property("currentIndex").toInt() < 0
        && m_view->property("count").toInt() > 0)
        m_view->setProperty("currentIndex", 0);
    return QObject::eventFilter(watched, event);
}

bool ListKeys::handleKey(QKeyEvent* event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    const int count = m_view->property("count").toInt();
    const int current = m_view->property("currentIndex").toInt();
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        if (count == 0)
            return false;
        // The row a page on comes to the edge it was moving towards, so the
        // view turns a whole page (merely containing it may scroll a few pixels).
        const bool down = event->key() == Qt::Key_PageDown;
        const int step = down ? rowsPerPage() : -rowsPerPage();
        moveTo(std::clamp(std::max(current, 0) + step, 0, count - 1), down ? kBeginning : kEnd);
        return true;
    }
    case Qt::Key_Home:
        if (count == 0)
            return false;
        moveTo(0, kBeginning);
        return true;
    case Qt::Key_End:
        if (count == 0)
            return false;
        moveTo(count - 1, kEnd);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current < 0 || !isSignalConnected(QMetaMethod::fromSignal(&ListKeys::activated)))
            return false;
        emit activated(current);
        return true;
    case Qt::Key_Menu:
        if (current < 0 || !isSignalConnected(QMetaMethod::fromSignal(&ListKeys::menuRequested)))
            return false;
        emit menuRequested(current);
        return true;
    default:
        return false;
    }
}

void ListKeys::moveTo(int index, int positionMode)
{
    m_view->setProperty("currentIndex", index);
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, positionMode));
    const bool horizontal = isHorizontal(*m_view);
    if (listGrowsWithItsRows(*m_view, horizontal)) {
        if (auto* row = m_view->property("currentItem").value<QQuickItem*>())
            ScrollIntoView::toScrollerEdge(row, horizontal ? Qt::Horizontal : Qt::Vertical, positionMode == kEnd);
    }
}

} // namespace vantelo
