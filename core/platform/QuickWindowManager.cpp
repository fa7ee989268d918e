/*
 * Forwards window requests to a QQuickWindow held in a QPointer, so a destroyed window reads as
 * null and the calls turn into no-ops. Title, minimum size, resizability, close prevention and the
 * latest ready request live in members, so they can be set before attach(), which applies them.
 * The other setters act only on a window that is present.
 */
#include "core/platform/QuickWindowManager.h"

#include <QCloseEvent>
#include <QScreen>

namespace vantelo {

namespace {
// Qt's own limit for window sizes.
constexpr int kMaxWindowSize = (1 << 24) - 1;
} // namespace

void QuickWindowManager::attach(QQuickWindow* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // A resize that changes both width and height emits resized twice.
    connect(window, &QWindow::widthChanged, this, &WindowManager::resized);
    connect(window, &QWindow::heightChanged, this, &WindowManager::resized);
    // A null title means none was ever set, so the window keeps its own.
    if (!m_title.isNull())
        window->setTitle(m_title);
    applySizeLimits();
    if (m_pendingReady) {
        // Taken out before the replay, so hasPendingReady() is already false when onReady runs.
        auto [options, onReady] = std::move(*m_pendingReady);
        m_pendingReady.reset();
        waitUntilReadyToShow(std::move(options), std::move(onReady));
    }
}

void QuickWindowManager::waitUntilReadyToShow(ShowOptions options, std::function<void()> onReady)
{
    if (!m_window) {
        // Only one request is kept: a second call before attach() replaces the first, whose
        // callback then never runs.
        m_pendingReady.emplace(std::move(options), std::move(onReady));
        return;
    }
    // Size comes before centring, because center() works from the window's current size. An
    // invalid size leaves the window as it is.
    if (options.size.isValid())
        setSize(options.size);
    if (options.center)
        center();
    if (onReady)
        onReady();
}

void QuickWindowManager::show()
{
    if (m_window)
        m_window->show();
}

void QuickWindowManager::hide()
{
    if (m_window)
        m_window->hide();
}

void QuickWindowManager::focus()
{
    if (m_window) {
        m_window->raise();
        m_window->requestActivate();
    }
}

bool QuickWindowManager::isFullScreen() const
{
    return m_window && m_window->visibility() == QWindow::FullScreen;
}

void QuickWindowManager::setFullScreen(bool fullScreen)
{
    if (!m_window)
        return;
    // Leaving full screen leads to the normal state, even if the window was maximized before.
    if (fullScreen)
        m_window->showFullScreen();
    else
        m_window->showNormal();
}

void QuickWindowManager::setMinimumSize(QSizeF size)
{
    m_minimumSize = size.toSize();
    applySizeLimits();
}

void QuickWindowManager::setSize(QSizeF size)
{
    if (!m_window)
        return;
    const QSize target = size.toSize();
    // A fixed-size window is held at its size: move the limits first.
    if (!m_resizable) {
        m_window->setMinimumSize(target);
        m_window->setMaximumSize(target);
    }
    m_window->resize(target);
}

void QuickWindowManager::center()
{
    if (!m_window || !m_window->screen())
        return;
    // The available area leaves out panels and docks. For 1920x1040 at the origin its centre is
    // (959, 519), so an 800x600 window goes to (560, 220).
    const QRect available = m_window->screen()->availableGeometry();
    QRect frame(QPoint(), m_window->size());
    frame.moveCenter(available.center());
    m_window->setPosition(frame.topLeft());
}

void QuickWindowManager::setResizable(bool resizable)
{
    m_resizable = resizable;
    applySizeLimits();
}

void QuickWindowManager::applySizeLimits()
{
    if (!m_window)
        return;
    // Qt has no resizable switch: a fixed window has its maximum at its size.
    m_window->setMinimumSize(m_resizable ? m_minimumSize : m_window->size());
    // Equal limits pin the window: at 800x600 both become 800x600. Turning resizing back on
    // restores the remembered minimum and lifts the maximum again.
    m_window->setMaximumSize(m_resizable ? QSize(kMaxWindowSize, kMaxWindowSize) : m_window->size());
}

void QuickWindowManager::setAlwaysOnTop(bool onTop) { setFlag(Qt::WindowStaysOnTopHint, onTop); }

void QuickWindowManager::setSkipTaskbar(bool skip)
{
    if (!m_window)
        return;
    // Tool and Window are types, not bits: clearing Tool's bits would clear
    // Window's too and leave a window that no longer counts as one.
    const Qt::WindowFlags flags = m_window->flags();
    // Only the type is exchanged; hints such as staying on top survive.
    m_window->setFlags((flags & ~Qt::WindowType_Mask) | (skip ? Qt::Tool : Qt::Window));
}

void QuickWindowManager::setTitle(const QString& title)
{
    m_title = title;
    if (m_window)
        m_window->setTitle(title);
}

// The geometry excludes the window frame; without a window the result is an empty rectangle.
QRectF QuickWindowManager::bounds() const { return m_window ? QRectF(m_window->geometry()) : QRectF(); }

void QuickWindowManager::setTitleBarButtonsVisible(bool visible)
{
    if (!m_window)
        return;
    // CustomizeWindowHint turns off the default title bar hints, so the bar and each button have
    // to be asked for explicitly.
    Qt::WindowFlags flags = m_window->flags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, visible);
    flags.setFlag(Qt::WindowMinimizeButtonHint, visible);
    flags.setFlag(Qt::WindowMaximizeButtonHint, visible);
    m_window->setFlags(flags);
}

void QuickWindowManager::setFlag(Qt::WindowType flag, bool on)
{
    if (!m_window)
        return;
    Qt::WindowFlags flags = m_window->flags();
    flags.setFlag(flag, on);
    m_window->setFlags(flags);
}

bool QuickWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    // Compare as QObject: the window may be half-destroyed when it hides.
    if (event->type() == QEvent::Close && m_preventClose && watched == static_cast<QObject*>(m_window.get())) {
        // Ignoring the event and returning true keeps the window open and the event away from it;
        // whoever receives closeRequested decides what happens next.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}

} // namespace vantelo
