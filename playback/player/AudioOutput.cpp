/*
 * Translates the user's driver and sample format choices into mpv property texts and sends them
 * through the player backend. The platform's driver list feeds both the choices offered and the
 * fallback order.
 */
#include "playback/player/AudioOutput.h"

namespace vantelo {

namespace {
// The desktop drivers of this platform, in order of preference.
QList<MpvAudioOutDriver> desktopDrivers()
{
#ifdef Q_OS_MACOS
    return {MpvAudioOutDriver::coreAudio, MpvAudioOutDriver::avFoundation};
#else
    return {MpvAudioOutDriver::pipewire, MpvAudioOutDriver::pulse, MpvAudioOutDriver::alsa};
#endif
}
} // namespace

QString audioOutDriverValue(MpvAudioOutDriver driver)
{
    if (driver == MpvAudioOutDriver::auto_)
        return QString();
    // The chosen driver leads and is skipped in the loop, so alsa gives "alsa,pipewire,pulse,".
    // The final comma lets mpv go on to drivers outside the list.
    QString value = enumName(driver).toLower() + QLatin1Char(',');
    for (MpvAudioOutDriver other : desktopDrivers()) {
        if (other != driver)
            value += enumName(other).toLower() + QLatin1Char(',');
    }
    return value;
}

QList<MpvAudioOutDriver> offeredAudioOutDrivers()
{
    return QList<MpvAudioOutDriver>{MpvAudioOutDriver::auto_} + desktopDrivers();
}

QCoro::Task<> applyAudioOutDriver(PlayerBackend& backend, MpvAudioOutDriver driver)
{
    co_await backend.setEngineProperty(QStringLiteral("ao"), audioOutDriverValue(driver));
}

QCoro::Task<> applyAudioFormat(PlayerBackend& backend, MpvAudioFormat format)
{
    // Unlike driver names, this one is not lower-cased, so enumName must already give mpv's
    // spelling.
    co_await backend.setEngineProperty(QStringLiteral("audio-format"), enumName(format));
}

} // namespace vantelo
