#pragma once

#include "core/time/Clock.h"
#include "core/time/Timer.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The strip's lyric line. A line wider than the view waits a second, then
// scrolls once at 70 px/s until its end shows, and stays there until the
// next line, which starts again at the beginning. A line that fits stands
// still: no timer runs and nothing moves, so nothing is drawn.
class MarqueeView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the status-bar controller")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // How far the text is scrolled to the left, in px.
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
public:
    static constexpr double kExtraWidth = 4;
    static constexpr double kPixelsPerSecond = 70;
    static constexpr Clock::Duration kStartDelay{1000};
    static constexpr Clock::Duration kFrameInterval{16};

    explicit MarqueeView(QObject* parent = nullptr);

    static QString initialText();
    QString text() const { return m_text; }
    double offset() const { return m_offset; }
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    // Whether a scroll is waiting to start or running.
    bool isMoving() const { return m_startDelay.isActive() || m_frames.isActive(); }

    // Shows a new line from its beginning. A scroll still waiting for an
    // earlier line is dropped, so it cannot scroll this one away.
    Q_INVOKABLE void updateText(const QString& text);

signals:
    void textChanged();
    void offsetChanged();
    void viewWidthChanged();
    void fontChanged();

private:
    double measuredWidth() const;
    void startScrollingIfNeeded();
    void scrollText(double measured);
    void stepScroll();
    void setOffset(double offset);

    QString m_text;
    QFont m_font;
    double m_viewWidth = 0;
    double m_offset = 0;
    Timer m_startDelay;
    Timer m_frames;
    double m_pendingMeasured = 0;
    double m_scrollFrom = 0;
    double m_scrollTo = 0;
    Clock::Duration m_scrollStart{0};
    Clock::Duration m_scrollLength{0};
};

} // namespace vantelo
