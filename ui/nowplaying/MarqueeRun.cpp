/*
 * Drives the marquee as a small state machine on two timers. restart() returns to the still start
 * and, if the content overflows an active view, arms the wait timer; that leads to slide(), then
 * to repeated frame() calls until endPass() either stops or arms the wait timer again. Most
 * setters go through restart(), so a change in mid-slide begins the cycle anew.
 */
#include "ui/nowplaying/MarqueeRun.h"

#include <algorithm>

namespace vantelo {

MarqueeRun::MarqueeRun(QObject* parent) : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &Timer::timeout, this, &MarqueeRun::slide);
    // Single shot because frame() chooses the delay to the next frame itself.
    m_frames.setSingleShot(true);
    connect(&m_frames, &Timer::timeout, this, &MarqueeRun::frame);
}

void MarqueeRun::setWay(Way way)
{
    if (m_way == way)
        return;
    m_way = way;
    emit settingsChanged();
    restart();
}

void MarqueeRun::setStartDelay(int milliseconds)
{
    if (m_startDelay == milliseconds)
        return;
    m_startDelay = milliseconds;
    emit settingsChanged();
    restart();
}

void MarqueeRun::setDuration(int milliseconds)
{
    if (m_duration == milliseconds)
        return;
    m_duration = milliseconds;
    emit settingsChanged();
    restart();
}

void MarqueeRun::setPause(int milliseconds)
{
    if (m_pause == milliseconds)
        return;
    m_pause = milliseconds;
    // No restart is needed: the pause is read only when a pass ends, so a new value applies from
    // the next rest.
    emit settingsChanged();
}

void MarqueeRun::setGap(qreal gap)
{
    if (qFuzzyCompare(m_gap, gap))
        return;
    m_gap = gap;
    emit settingsChanged();
    restart();
}

void MarqueeRun::setContentWidth(qreal width)
{
    if (qFuzzyCompare(m_contentWidth, width))
        return;
    m_contentWidth = width;
    emit geometryChanged();
    restart();
}

void MarqueeRun::setViewWidth(qreal width)
{
    if (qFuzzyCompare(m_viewWidth, width))
        return;
    m_viewWidth = width;
    emit geometryChanged();
    restart();
}

void MarqueeRun::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    restart();
}

qreal MarqueeRun::passDistance() const
{
    // With content 300 wide and a gap of 25, a looping row measures 650 and a pass 325, exactly
    // where the copy begins. Without a copy the row is 325 and the pass 162.5. The gap and the
    // copy count only once the state says overflowing.
    const qreal row = (m_contentWidth + trailingGap()) * (showsCopy() ? 2 : 1);
    return row / 2;
}

void MarqueeRun::restart()
{
    // Both timers stop first, so that a wait or frame left from the former run cannot move the row
    // after the reset.
    m_wait.stop();
    m_frames.stop();
    setOffset(0);
    // Only content wider than its view moves; an inactive one (hidden) waits
    // still until it shows again.
    if (!m_active || m_contentWidth <= m_viewWidth) {
        setState(Still, false, false);
        return;
    }
    setState(Waiting, true, false);
    m_wait.start(Clock::Duration(std::max(0, m_startDelay)));
}

void MarqueeRun::slide()
{
    setState(Sliding, true, true);
    // Progress is measured from this one moment, so late frames skip ahead instead of lengthening
    // the pass.
    m_slideStart = Clock::instance().monotonic();
    frame();
}

void MarqueeRun::frame()
{
    const qreal elapsed = qreal((Clock::instance().monotonic() - m_slideStart).count());
    // A duration of zero or less goes straight to the end of the pass.
    const qreal progress = m_duration > 0 ? std::clamp(elapsed / m_duration, 0.0, 1.0) : 1.0;
    setOffset(progress * passDistance());
    if (progress >= 1.0) {
        endPass();
        return;
    }
    // The last frame lands on the end of the pass, not up to a frame after it.
    const Clock::Duration left(qint64(m_duration - elapsed));
    // With 10 ms left the timer waits 10 ms rather than a full frame of 16.
    m_frames.start(std::clamp(left, Clock::Duration(1), kFrame));
}

void MarqueeRun::endPass()
{
    m_frames.stop();
    if (m_way == ToEnd) {
        // The offset stays at the end and no timer is armed, so the row rests until something
        // calls restart().
        setState(Done, true, true);
        return;
    }
    // Back at the start, where the copy stood a moment ago: the loop shows no jump.
    setOffset(0);
    setState(Resting, true, false);
    // The same timer that served the start delay now times the rest, and its timeout calls slide()
    // again.
    m_wait.start(Clock::Duration(std::max(0, m_pause)));
}

void MarqueeRun::setState(Phase phase, bool overflowing, bool scrolled)
{
    if (m_phase == phase && m_overflowing == overflowing && m_scrolled == scrolled)
        return;
    m_phase = phase;
    m_overflowing = overflowing;
    m_scrolled = scrolled;
    emit stateChanged();
}

void MarqueeRun::setOffset(qreal offset)
{
    // The comparison is relative and breaks down near zero, where each pass starts; adding 1 to
    // both sides avoids that.
    if (qFuzzyCompare(m_offset + 1, offset + 1))
        return;
    m_offset = offset;
    emit offsetChanged();
}

} // namespace vantelo
