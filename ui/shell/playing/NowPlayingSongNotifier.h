#pragma once

#include "playback/mpv/MpvEngine.h"
#include "playback/queue/QueueSong.h"

#include <QObject>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppEventBus;
class PlayerEventStream;

// The song now playing and the sound output, for the screens that show them.
// `changed` fires when the song becomes another one (or none) and when the
// output device or the device list changes; the four mirrored values
// (starred, cover, downloaded file, lyric pair) each fire their own signal,
// only when they differ. QML: `pageShell.nowPlaying`.
class NowPlayingSongNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    Q_PROPERTY(QString album READ album NOTIFY changed)
    Q_PROPERTY(QString audioDevice READ audioDeviceName NOTIFY changed)
    Q_PROPERTY(QStringList audioDevices READ audioDeviceNames NOTIFY changed)
    Q_PROPERTY(bool currentStarred READ currentStarred NOTIFY currentStarredChanged)
    Q_PROPERTY(QString currentCover READ currentCover NOTIFY currentCoverChanged)
    Q_PROPERTY(QString currentLocalFile READ currentLocalFile NOTIFY currentLocalFileChanged)
    Q_PROPERTY(QString currentLyric READ currentLyric NOTIFY currentLyricPairChanged)
    Q_PROPERTY(QString currentLyricTranslation READ currentLyricTranslation NOTIFY currentLyricPairChanged)
public:
    using QObject::QObject;

    // Starts from the queue's current song (none when nothing is queued) and
    // follows the player's song events and the bus's audio devices.
    void attach(const PlayerEventStream& playerEvents, const QueueSong* current, AppEventBus& bus);

    const std::optional<QueueSong>& song() const { return m_song; }
    const std::optional<AudioDevice>& audioDevice() const { return m_audioDevice; }
    const std::optional<QList<AudioDevice>>& audioDevices() const { return m_audioDevices; }
    const std::optional<LyricPair>& currentLyricPair() const { return m_lyricPair; }

    bool hasSong() const { return m_song.has_value(); }
    QString title() const { return m_song ? m_song->title : QString(); }
    QString artist() const { return m_song ? m_song->artist : QString(); }
    QString album() const { return m_song ? m_song->album : QString(); }
    QString audioDeviceName() const;
    QStringList audioDeviceNames() const;
    bool currentStarred() const { return m_starred; }
    QString currentCover() const { return m_cover.value_or(QString()); }
    QString currentLocalFile() const { return m_localFile.value_or(QString()); }
    QString currentLyric() const { return m_lyricPair ? m_lyricPair->main : QString(); }
    QString currentLyricTranslation() const { return m_lyricPair ? m_lyricPair->translation : QString(); }

signals:
    void changed();
    void currentStarredChanged();
    void currentCoverChanged();
    void currentLocalFileChanged();
    void currentLyricPairChanged();

private:
    void onSong(const std::optional<QueueSong>& song);

    std::optional<QueueSong> m_song;
    std::optional<AudioDevice> m_audioDevice;
    std::optional<QList<AudioDevice>> m_audioDevices;
    bool m_starred = false;
    std::optional<QString> m_cover;
    std::optional<QString> m_localFile;
    std::optional<LyricPair> m_lyricPair;
};

} // namespace vantelo
