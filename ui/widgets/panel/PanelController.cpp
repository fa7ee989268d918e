/*
 * Takes a single panel through showing, hiding and removal, and hands each caller a PanelResult to
 * wait on. Hiding completes the result at once but leaves m_content set until a delayed step runs.
 * Each show or close raises m_generation, and a delayed step acts only if its number is still
 * current.
 */
#include "ui/widgets/panel/PanelController.h"

#include "core/time/Clock.h"

namespace vantelo {

namespace {
constexpr Clock::Duration kHide{PanelController::kHideMilliseconds};
}

PanelResult* PanelController::showAppDialog(QQmlComponent* content, bool centeredInLandscape, bool centeredInPortrait)
{
    auto* result = new PanelResult(this);
    const quint64 generation = ++m_generation;
    // Content is still set while a closed panel hides, so a show in that time waits too. Should C
    // be asked for while B waits, B's step finds an older number and only C appears.
    if (!m_content) {
        reveal(content, centeredInLandscape, centeredInPortrait, result);
        return result;
    }
    hidePanel({});
    dropQueued();
    m_queuedResult = result;
    QPointer<QQmlComponent> next(content);
    QPointer<PanelResult> pending(result);
    Clock::instance().schedule(kHide, this, [=, this] {
        if (generation == m_generation && pending)
            reveal(next, centeredInLandscape, centeredInPortrait, pending);
    });
    return result;
}

void PanelController::reveal(QQmlComponent* content, bool centeredInLandscape, bool centeredInPortrait,
                             PanelResult* result)
{
    m_centeredInLandscape = centeredInLandscape;
    m_centeredInPortrait = centeredInPortrait;
    m_content = content;
    m_present = true;
    m_visible = true;
    m_pendingResult = result;
    m_queuedResult.clear();
    emit changed();
}

void PanelController::dropQueued()
{
    if (PanelResult* queued = m_queuedResult) {
        m_queuedResult.clear();
        queued->complete({});
        queued->deleteLater();
    }
}

void PanelController::hidePanel(const QVariant& result)
{
    m_visible = false;
    if (m_pendingResult) {
        PanelResult* pending = m_pendingResult;
        // Emptied before complete(), so a handler that opens or closes a panel can't complete this
        // result twice.
        m_pendingResult.clear();
        pending->complete(result);
        pending->deleteLater();
    }
    emit changed();
}

void PanelController::closeTopRoute(const QVariant& result)
{
    hidePanel(result);
    dropQueued();
    const quint64 generation = ++m_generation;
    Clock::instance().schedule(kHide, this, [=, this] {
        if (generation != m_generation)
            return;
        m_content.clear();
        m_present = false;
        emit changed();
    });
}

double PanelController::dragOffset(double offset, double delta)
{
    const double next = offset + delta;
    // A move past rest is refused whole, not clamped: offset 5 with delta -8 stays at 5.
    return next >= 0 ? next : offset;
}

bool PanelController::dismissesOnRelease(double offset, double velocity)
{
    return velocity > kDismissVelocity || offset > kDismissDistance;
}

} // namespace vantelo
