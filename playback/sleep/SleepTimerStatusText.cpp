/*
 * Turns the sleep timer's stop time into a short phrase in the interface language by counting the
 * whole minutes left.
 */
#include "playback/sleep/SleepTimerStatusText.h"

#include "core/text/Message.h"

namespace vantelo {

namespace sleep_timer_texts {
const Message kAboutToStop{"sleepTimerAboutToStop", "即将停止", "即將停止", "Deteniendo pronto", "About to stop"};
// The number goes where "%1" stands.
const Message kRemaining{"sleepTimerRemaining", "还剩 %1 分钟", "還剩 %1 分鐘", "%1 minutos restantes",
                         "Remaining %1 minutes"};
} // namespace sleep_timer_texts

QString sleepTimerStatusText(const std::optional<QDateTime>& stopAt, const QDateTime& now)
{
    if (!stopAt)
        return {};
    // The division drops the started minute: 150,000 ms left gives 2, while 59,999 ms gives 0 and
    // so the about-to-stop text.
    const qint64 minutes = now.msecsTo(*stopAt) / 60'000;
    if (minutes < 1)
        return sleep_timer_texts::kAboutToStop.text();
    return sleep_timer_texts::kRemaining.text().arg(minutes);
}

} // namespace vantelo
