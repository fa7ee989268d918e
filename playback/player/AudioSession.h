#pragma once

#include "playback/mpv/MpvEngine.h"

#include <QCoroTask>
#include <QObject>

namespace vantelo {

enum class AudioInterruption { pause, duck, unknown };

// The platform's audio session: activation before playing, interruptions by
// other applications, and the output device going away.
class AudioSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Configures the session for music playback when needed and activates it.
    virtual QCoro::Task<bool> activate() = 0;

signals:
    void interrupted(vantelo::AudioInterruption kind);
    void becomingNoisy();
};

// The desktop session: activation always succeeds and nothing interrupts;
// the output becomes noisy when the device in use leaves the engine's device
// list (any device but "auto" while the engine chooses by itself).
class DesktopAudioSession : public AudioSession {
    Q_OBJECT
public:
    using AudioSession::AudioSession;
    QCoro::Task<bool> activate() override { co_return true; }

    void onDevicesChanged(const QList<AudioDevice>& devices);
    void onDeviceChanged(const QString& device) { m_device = device; }

private:
    QList<AudioDevice> m_devices;
    QString m_device = QStringLiteral("auto");
    bool m_seenDevices = false;
};

// Asks the session for the audio focus before playing; false at once when not
// asked. A refusal logs "获取音频焦点失败".
QCoro::Task<bool> requestAudioFocus(AudioSession& session, bool asked);

} // namespace vantelo
