/*
 * Counts down on a one-second timer that starts with the object. The running timer marks the
 * question as still open: tick and cancel both stop it before they emit finished, so a later
 * cancel does nothing.
 */
#include "ui/home/AutoPlayCountdown.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kAutoPlayTitle{"autoPlayTitle", "自动播放", "自動播放", "Reproducción automática", "Auto Play"};
const Message kAutoPlayCancel{"autoPlayCancel", "取消", "取消", "Cancelar", "Cancel"};

} // namespace

AutoPlayCountdown::AutoPlayCountdown(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(std::chrono::seconds(1));
    connect(&m_timer, &Timer::timeout, this, &AutoPlayCountdown::tick);
    m_timer.start();
}

void AutoPlayCountdown::tick()
{
    // From 3, the first two ticks show 2 and 1; the third finishes and leaves m_countdown at 1.
    if (m_countdown - 1 <= 0) {
        m_timer.stop();
        emit finished(true);
        return;
    }
    --m_countdown;
    emit countdownChanged();
}

void AutoPlayCountdown::cancel()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit finished(false);
}

} // namespace vantelo
