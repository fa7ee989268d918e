#pragma once

#include "ui/widgets/ConnectionSet.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/queue/QueueSong.h"
#include "ui/widgets/ScreenSettings.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Where the queue panel scrolls when it opens: the current row at the top,
// or, when fewer rows than fill the view follow it, the end of the list at
// the bottom edge; always inside [0, the list's scroll range].
double queueScrollOffset(int count, int currentIndex, double rowHeight, double viewportHeight, double bottomInset);

// The play-queue panel's list: the queue in play order with the current row
// marked, the song count, the play mode, and the row actions. Follows the
// controller's queue events and the player's duration and playing events.
//
// QML: `PlayQueueModel { services: AppServices.nowPlayingServices; settings: AppSettings }`.
class PlayQueueModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int count READ count NOTIFY queueChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY queueChanged)
    Q_PROPERTY(QString playModeLabel READ playModeLabel NOTIFY queueChanged)
    Q_PROPERTY(QString playModeIcon READ playModeIcon NOTIFY queueChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool powerSave READ powerSave NOTIFY settingsChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, CurrentRole, MarkedRole };

    explicit PlayQueueModel(QObject* parent = nullptr);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    int count() const { return int(m_songs.size()); }
    int currentIndex() const { return m_currentIndex; }
    QString playModeLabel() const;
    QString playModeIcon() const;
    bool playing() const { return m_playing; }
    bool powerSave() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The current row pauses or resumes; another row starts playing there.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void switchPlayMode();
    Q_INVOKABLE double scrollOffset(double rowHeight, double viewportHeight, double bottomInset) const;

signals:
    void settingsChanged();
    void servicesChanged();
    void queueChanged();
    void playingChanged();

private:
    QPointer<ScreenSettings> m_settings;
    void reload();

    QPointer<NowPlayingServices> m_services;
    ConnectionSet m_connections;
    QList<QueueSong> m_songs;
    int m_currentIndex = -1;
    PlayMode m_playMode = PlayMode::all;
    bool m_playing = false;
};

} // namespace vantelo
