/*
 * Compares successive device lists to notice that the output in use has vanished, and asks a
 * session for audio focus before playback.
 */
#include "playback/player/AudioSession.h"

#include "core/logging/Log.h"

namespace vantelo {

void DesktopAudioSession::onDevicesChanged(const QList<AudioDevice>& devices)
{
    bool left = false;
    // The first list is only a baseline, as nothing can have left before it.
    if (m_seenDevices) {
        for (const AudioDevice& before : m_devices) {
            const bool inUse = m_device == QLatin1String("auto") ? before.name != QLatin1String("auto")
                                                                  : before.name == m_device;
            if (inUse && !devices.contains(before))
                left = true;
        }
    }
    // The new list is stored before the signal, which goes out once however many devices left.
    m_devices = devices;
    m_seenDevices = true;
    if (left)
        emit becomingNoisy();
}

QCoro::Task<bool> requestAudioFocus(AudioSession& session, bool asked)
{
    if (!asked)
        co_return false;
    const bool granted = co_await session.activate();
    if (!granted)
        logWarning(QStringLiteral("获取音频焦点失败"));
    co_return granted;
}

} // namespace vantelo
