#pragma once

#include "core/time/Clock.h"
#include "core/time/Timer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What a one-line marquee does over time, on the clock; MarqueeText lays it
// out. Content that fits stays still. Content wider than the view gets a gap
// behind it (and, when looping, a second copy after that gap) and slides by
// half of that row: waits `startDelay`, slides for `duration`, then either
// stays at the end (toEnd) or jumps back to the start, rests for `pause`
// and slides again (infinity), for as long as it is active. The ends fade
// where more content lies beyond them.
class MarqueeRun : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Way way READ way WRITE setWay NOTIFY settingsChanged)
    Q_PROPERTY(int startDelay READ startDelay WRITE setStartDelay NOTIFY settingsChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY settingsChanged)
    Q_PROPERTY(int pause READ pause WRITE setPause NOTIFY settingsChanged)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY settingsChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth WRITE setContentWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal viewWidth READ viewWidth WRITE setViewWidth NOTIFY geometryChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
    Q_PROPERTY(bool overflowing READ overflowing NOTIFY stateChanged)
    Q_PROPERTY(bool showsCopy READ showsCopy NOTIFY stateChanged)
    Q_PROPERTY(qreal trailingGap READ trailingGap NOTIFY stateChanged)
    Q_PROPERTY(bool fadesStart READ fadesStart NOTIFY stateChanged)
    Q_PROPERTY(bool fadesEnd READ fadesEnd NOTIFY stateChanged)
    Q_PROPERTY(qreal fadeWidth READ fadeWidth NOTIFY geometryChanged)
    Q_PROPERTY(qreal offset READ offset NOTIFY offsetChanged)
public:
    enum Way { Infinity, ToEnd };
    Q_ENUM(Way)
    enum Phase { Still, Waiting, Sliding, Resting, Done };
    Q_ENUM(Phase)
    // Each end fades over this share of the view.
    static constexpr qreal kFadeFraction = 0.1;
    static constexpr Clock::Duration kFrame{16};

    explicit MarqueeRun(QObject* parent = nullptr);

    Way way() const { return m_way; }
    void setWay(Way way);
    int startDelay() const { return m_startDelay; }
    void setStartDelay(int milliseconds);
    int duration() const { return m_duration; }
    void setDuration(int milliseconds);
    int pause() const { return m_pause; }
    void setPause(int milliseconds);
    qreal gap() const { return m_gap; }
    void setGap(qreal gap);
    qreal contentWidth() const { return m_contentWidth; }
    void setContentWidth(qreal width);
    qreal viewWidth() const { return m_viewWidth; }
    void setViewWidth(qreal width);
    bool active() const { return m_active; }
    void setActive(bool active);

    Phase phase() const { return m_phase; }
    bool overflowing() const { return m_overflowing; }
    bool showsCopy() const { return m_overflowing && m_way == Infinity; }
    // The space behind the content (and behind its copy): the gap while it overflows.
    qreal trailingGap() const { return m_overflowing ? m_gap : 0; }
    bool fadesStart() const { return m_overflowing && m_scrolled; }
    bool fadesEnd() const { return m_overflowing; }
    qreal fadeWidth() const { return m_viewWidth * kFadeFraction; }
    // How far the row has slid to the left, in pixels.
    qreal offset() const { return m_offset; }
    // The distance of one pass: half of the row (content, gap and any copy).
    qreal passDistance() const;

signals:
    void settingsChanged();
    void geometryChanged();
    void activeChanged();
    void stateChanged();
    void offsetChanged();

private:
    // Starts over from the still start: on any change of what it depends on.
    void restart();
    void slide();
    void frame();
    void endPass();
    void setState(Phase phase, bool overflowing, bool scrolled);
    void setOffset(qreal offset);

    Way m_way = Infinity;
    int m_startDelay = 2000;
    int m_duration = 10000;
    int m_pause = 1000;
    qreal m_gap = 25;
    qreal m_contentWidth = 0;
    qreal m_viewWidth = 0;
    bool m_active = true;
    Phase m_phase = Still;
    bool m_overflowing = false;
    bool m_scrolled = false;
    qreal m_offset = 0;
    Clock::Duration m_slideStart{0};
    // The waits between passes, and the frames of a pass.
    Timer m_wait;
    Timer m_frames;
};

} // namespace vantelo
