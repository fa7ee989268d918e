/*
 * Slides one line of text left by changing an offset that the view binds to. A new line rewinds
 * the offset and is measured; if it is too wide, the one-shot delay passes the measured width to
 * the scroll setup, which fixes the start, end and duration. The repeating frame timer then works
 * out each offset from the monotonic clock, so a late frame skips ahead instead of slowing the
 * scroll.
 */
#include "ui/statusbar/MarqueeView.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace vantelo {

MarqueeView::MarqueeView(QObject* parent) : QObject(parent), m_text(initialText())
{
    m_startDelay.setSingleShot(true);
    m_startDelay.setInterval(kStartDelay);
    connect(&m_startDelay, &Timer::timeout, this, [this] { scrollText(m_pendingMeasured); });
    m_frames.setInterval(kFrameInterval);
    connect(&m_frames, &Timer::timeout, this, &MarqueeView::stepScroll);
}

QString MarqueeView::initialText() { return QStringLiteral("韦朵"); }

void MarqueeView::setViewWidth(double width)
{
    if (width == m_viewWidth)
        return;
    // Read before the width is overwritten. Later width changes do not measure the line again.
    const bool firstPlacement = m_viewWidth <= 0;
    m_viewWidth = width;
    emit viewWidthChanged();
    // The line shown before the view had a size is measured once it has one.
    if (firstPlacement)
        startScrollingIfNeeded();
}

void MarqueeView::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit fontChanged();
}

void MarqueeView::updateText(const QString& text)
{
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    // Also runs when the text is unchanged, so sending the same line again restarts it.
    m_startDelay.stop();
    m_frames.stop();
    setOffset(0);
    startScrollingIfNeeded();
}

double MarqueeView::measuredWidth() const { return QFontMetricsF(m_font).horizontalAdvance(m_text); }

void MarqueeView::startScrollingIfNeeded()
{
    if (m_viewWidth <= 0)
        return;
    const double measured = measuredWidth();
    if (m_viewWidth < measured + kExtraWidth) {
        m_pendingMeasured = measured;
        m_startDelay.start();
    }
}

void MarqueeView::scrollText(double measured)
{
    const double distance = measured + kExtraWidth - m_viewWidth;
    if (distance <= m_offset)
        return;
    m_scrollFrom = m_offset;
    m_scrollTo = distance;
    m_scrollStart = Clock::instance().monotonic();
    // A 300 px text in a 200 px view travels 104 px, which takes 1486 ms.
    m_scrollLength = Clock::Duration(qint64(std::llround((distance - m_scrollFrom) / kPixelsPerSecond * 1000.0)));
    m_frames.start();
}

void MarqueeView::stepScroll()
{
    const Clock::Duration elapsed = Clock::instance().monotonic() - m_scrollStart;
    // Landing exactly on the end hides any overshoot, and a zero length never reaches the division
    // below.
    if (elapsed >= m_scrollLength) {
        m_frames.stop();
        setOffset(m_scrollTo);
        return;
    }
    const double progress = double(elapsed.count()) / double(m_scrollLength.count());
    setOffset(m_scrollFrom + (m_scrollTo - m_scrollFrom) * progress);
}

void MarqueeView::setOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

} // namespace vantelo
