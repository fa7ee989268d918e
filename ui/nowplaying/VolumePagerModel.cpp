/*
 * Turns arrival at an outer pager page into one volume step, then signals the pager to go back.
 * Without a volume object the step is skipped but the signal still follows.
 */
#include "ui/nowplaying/VolumePagerModel.h"

#include "core/async/StartLogged.h"
#include "core/time/Delay.h"
#include "playback/volume/VolumeBloc.h"

namespace vantelo {

using namespace std::chrono_literals;

VolumePagerModel::VolumePagerModel(QObject* parent) : QObject(parent) {}

void VolumePagerModel::setVolume(VolumeBloc* volume)
{
    if (m_volume == volume)
        return;
    m_volume = volume;
    emit volumeChanged();
}

void VolumePagerModel::pageChanged(int page) { startLogged(volumePagerPageChanged(page), "volumePagerPageChanged"); }

QCoro::Task<> VolumePagerModel::volumePagerPageChanged(int page)
{
    // The flag is the direction: page 2 gives true, page 0 false.
    if (m_volume && (page == 0 || page == 2))
        m_volume->add(ChangePlayerVolumeEvent{std::nullopt, page == 2});
    QCoro::Task<> wait = delayFor(300ms, this);
    co_await std::move(wait);
    emit returnToRest();
}

} // namespace vantelo
