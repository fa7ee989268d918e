/*
 * Keeps the speed a dialog shows apart from the speed the player uses. Changes of the shown value
 * go through show(), which rounds, clamps and signals. slide() stops there, while release() and
 * choose() go on to apply(), which hands the shown value to the services. The speed in force is
 * read when services are set.
 */
#include "ui/nowplaying/PlaybackSpeedModel.h"

#include "core/async/StartLogged.h"
#include "core/bloc/TextForm.h"
#include "core/text/Message.h"
#include "playback/player/NowPlaying.h"

#include <cmath>

namespace vantelo {

namespace speed_steps {
const Message kSpeed{"npSpeed", "播放速度", "播放速度", "Velocidad", "Speed"};
const Message kCurrent{"npCurrentSpeed", "当前: ", "當前: ", "Actual: ", "Current: "};
constexpr double kPresets[] = {0.8, 1.0, 1.2, 1.5, 2.0};
constexpr double kSlowest = 0.1;

// The slider's steps are tenths; sums of tenths are not exact in binary.
double toTenths(double speed) { return std::round(speed * 10.0) / 10.0; }
} // namespace speed_steps

PlaybackSpeedModel::PlaybackSpeedModel(QObject* parent) : QObject(parent) {}

void PlaybackSpeedModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    show(services ? services->nowPlaying().speedInForce() : 1.0);
    emit servicesChanged();
}

QString PlaybackSpeedModel::currentText() const { return speed_steps::kCurrent.text() + speedLabel(m_speed); }

QVariantList PlaybackSpeedModel::presets() const
{
    QVariantList list;
    for (double preset : speed_steps::kPresets)
        list << preset;
    return list;
}

QString PlaybackSpeedModel::speedLabel(double speed) { return printedDouble(speed_steps::toTenths(speed)) + QStringLiteral("x"); }

// Comparing doubles with == works because both sides come out of toTenths(): 1.2 and
// 1.2000000000000002 both round to 12 and are divided to the same value.
bool PlaybackSpeedModel::isShown(double preset) const { return speed_steps::toTenths(preset) == m_speed; }

void PlaybackSpeedModel::slide(double speed) { show(speed); }

void PlaybackSpeedModel::release()
{
    // Zero can be shown while sliding but is not applied: letting go at 0.04, shown as 0.0, shows
    // and sends 0.1.
    show(std::max(m_speed, speed_steps::kSlowest));
    apply();
}

void PlaybackSpeedModel::choose(double preset)
{
    show(preset);
    apply();
}

void PlaybackSpeedModel::show(double speed)
{
    // Rounding comes first, so 1.26 is kept as 1.3; 2.3 is cut to 2.0.
    const double shown = std::clamp(speed_steps::toTenths(speed), 0.0, 2.0);
    if (shown == m_speed)
        return;
    m_speed = shown;
    emit speedChanged();
}

void PlaybackSpeedModel::apply()
{
    // Nothing is stored or applied without a back end; the dialog keeps the value.
    if (m_services)
        startLogged(m_services->setPlaybackSpeed(m_speed), "setPlaybackSpeed");
}

} // namespace vantelo
