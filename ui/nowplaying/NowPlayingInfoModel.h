#pragma once

#include "ui/widgets/ConnectionSet.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/LyricsLines.h"
#include "playback/queue/QueueSong.h"
#include "ui/widgets/ScreenSettings.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The two rows of the info strip while lyrics are known. The current line is
// always the row in the title style: on top when a next line follows (below
// it the next line), below on the last line (above it the previous line).
// With `showTitle` the row that is not the current line shows `titleArtist`.
struct LyricStripRows {
    QString top;
    bool topIsTitle = true;
    QString bottom;
    bool operator==(const LyricStripRows&) const = default;
};
LyricStripRows lyricStripRows(const LyricsLines& lines, bool showTitle, const QString& titleArtist);

// The info strip of the bars: one page per queue song in play order (one
// page without a queue), the playing song's page as `currentPage`. A page
// shows its song's title over artist and album; the playing page shows the
// lyric lines instead while they are known. Follows the controller's queue
// and song events and the current-lyrics holder.
//
// QML: `NowPlayingInfoModel { services: …; lyrics: AppServices.currentLyrics; settings: AppSettings }`.
class NowPlayingInfoModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::CurrentLyricsBloc* lyrics READ lyrics WRITE setLyrics NOTIFY lyricsChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
public:
    enum Role { TopTextRole = Qt::UserRole + 1, TopIsTitleRole, BottomTextRole };

    explicit NowPlayingInfoModel(QObject* parent = nullptr);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    CurrentLyricsBloc* lyrics() const { return m_lyrics; }
    void setLyrics(CurrentLyricsBloc* lyrics);
    int currentPage() const { return m_currentPage; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void settingsChanged();
    void servicesChanged();
    void lyricsChanged();
    void currentPageChanged();

private:
    QPointer<ScreenSettings> m_settings;
    void reloadSongs();
    void followQueue();
    void currentRowChanged();
    LyricStripRows rowsAt(int row) const;

    QPointer<NowPlayingServices> m_services;
    QPointer<CurrentLyricsBloc> m_lyrics;
    ConnectionSet m_connections;
    QMetaObject::Connection m_lyricsConnection;
    QList<QueueSong> m_songs;
    std::optional<QueueSong> m_current;
    int m_currentPage = 0;
};

} // namespace vantelo
