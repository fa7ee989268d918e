/*
 * Drives the main window through events: each handler changes the window and emits a new state,
 * whose width and height always describe the normal window. Entering the mini window leaves those
 * two values alone, so restoring can read them back. Resizes come in from the window manager as
 * save events, which are debounced and ignored in mini mode.
 */
#include "core/shell/WindowModeBloc.h"

#include "core/logging/Log.h"
#include "core/platform/WindowManager.h"

namespace vantelo {

namespace {

QString printedSize(double width, double height)
{
    return QStringLiteral("Size(%1, %2)").arg(printedDouble(width), printedDouble(height));
}

} // namespace

QString WindowModeState::toString() const
{
    return TextForm(QStringLiteral("WindowModeState"))
        .field(u"width", width)
        .field(u"height", height)
        .field(u"miniMode", miniMode);
}

WindowModeBloc::WindowModeBloc(WindowManager& windowManager, QSizeF initialSize, SaveSize saveSize,
                               const QString& title, QObject* parent)
    : Bloc(QStringLiteral("WindowModeBloc: "), WindowModeState{initialSize.width(), initialSize.height(), false},
           parent),
      m_window(windowManager), m_saveSize(std::move(saveSize))
{
    on<CloseWindowEvent>([this](const CloseWindowEvent&) {
        // Hidden first, so the return to normal size happens out of sight; the window is then
        // ready in normal form when it is next shown.
        m_window.hide();
        restoreNormalWindow();
        WindowModeState next = state();
        next.miniMode = false;
        emitState(next);
        logInfo(QStringLiteral("关闭窗口"));
    });
    on<RestoreWindowEvent>([this](const RestoreWindowEvent&) {
        restoreNormalWindow();
        m_window.focus();
        WindowModeState next = state();
        next.miniMode = false;
        emitState(next);
        logInfo(QStringLiteral("恢复窗口大小"));
    });
    on<EnterMiniWindowEvent>([this](const EnterMiniWindowEvent&) {
        // The copy keeps width and height: a 1200 × 800 window still has 1200 × 800 in the state
        // during mini mode.
        WindowModeState next = state();
        next.miniMode = true;
        // Emitted before the window shrinks, so a save event caused by that resize finds miniMode
        // set and does not record 300 × 50 as the normal size.
        emitState(next);
        if (m_window.isFullScreen())
            m_window.setFullScreen(false);
        m_window.setTitleBarButtonsVisible(false);
        // The minimum goes down before the size, because the normal minimum of 1000 × 600 stands
        // against a size of 300 × 50.
        m_window.setMinimumSize(kMiniWindowSize);
        m_window.setSize(kMiniWindowSize);
        m_window.setResizable(false);
        m_window.setAlwaysOnTop(true);
        logInfo(QStringLiteral("切换到迷你窗口"));
    });
    on<SaveWindowSizeEvent>(
        [this](const SaveWindowSizeEvent&) {
            if (state().miniMode)
                return;
            const QRectF bounds = m_window.bounds();
            if (bounds.isEmpty()) // no window (any more): nothing to remember
                return;
            // Keeps the state in step with the window, so a later restore uses this size even when
            // no save function was given.
            emitState(WindowModeState{bounds.width(), bounds.height(), false});
            if (m_saveSize)
                m_saveSize(bounds.width(), bounds.height());
            logDebug(QStringLiteral("保存窗口大小：") + printedSize(bounds.width(), bounds.height()));
        },
        debounceEvents());

    // Closing is prevented at start-up: a close request only hides the window.
    connect(&m_window, &WindowManager::closeRequested, this, [this] { m_window.hide(); });
    connect(&m_window, &WindowManager::resized, this, [this] { add(SaveWindowSizeEvent{}); });
    m_window.setTitle(title);
}

// Works from the width and height in the state and does not touch miniMode; the calling handlers
// clear that afterwards.
void WindowModeBloc::restoreNormalWindow()
{
    if (m_window.isFullScreen())
        m_window.setFullScreen(false);
    m_window.setTitleBarButtonsVisible(true);
    m_window.setMinimumSize(kNormalWindowMinimumSize);
    m_window.setSize(QSizeF(state().width, state().height));
    // Centred after resizing, so that the position is worked out from the final size.
    m_window.center();
    m_window.setResizable(true);
    m_window.setAlwaysOnTop(false);
}

} // namespace vantelo
