#pragma once

#include "ui/router/AppRouter.h"

#include "core/time/Timer.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "ui/widgets/ConnectionSet.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class NowPlayingServices;

// The lines of the lyric view and the one playing. The lines are rebuilt only
// when the lyric text changes; between the player's position reports the
// position runs on with the clock, so the line moves on time. A position
// that leaves the expected course (a seek) is announced by `jumped`, so the
// view moves there at once instead of scrolling. The adjust panel's offset
// (positive: lines earlier) counts from the song's own.
//
// QML: `LyricViewModel { services: …; main: …; translation: … }`.
class LyricViewModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY linesChanged)
    // The menu's "Generate Translation": main text without a translation.
    Q_PROPERTY(bool translatable READ translatable NOTIFY linesChanged)
    Q_PROPERTY(bool adjusting READ adjusting WRITE setAdjusting NOTIFY adjustingChanged)
    // "0.5s", "-1.0s".
    Q_PROPERTY(QString offsetText READ offsetText NOTIFY offsetChanged)
public:
    enum Role { MainRole = Qt::UserRole + 1, ExtraRole, StartRole };

    explicit LyricViewModel(QObject* parent = nullptr);

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);

    // The song's lyric pair; the same text again keeps the lines as they are.
    Q_INVOKABLE void setPair(const QString& main, const QString& translation);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currentIndex() const { return m_current; }
    bool empty() const { return m_lines.isEmpty(); }
    bool translatable() const { return !m_main.trimmed().isEmpty() && m_translation.trimmed().isEmpty(); }
    bool adjusting() const { return m_adjusting; }
    void setAdjusting(bool adjusting);
    qint64 offset() const { return m_offset; }
    QString offsetText() const;
    // The position the view follows, in milliseconds.
    qint64 position() const;

    // A row's start as "mm:ss" (minutes beyond 59 as they are).
    Q_INVOKABLE QString startText(int row) const;
    // Plays from the row's start on the current back end.
    Q_INVOKABLE void seekToLine(int row);
    // The menu's "Switch Lyrics": the lyrics search for the current song.
    Q_INVOKABLE void searchLyrics(vantelo::AppRouter* router);
    // ±500 ms per step; 0 resets.
    Q_INVOKABLE void stepOffset(int steps);
    Q_INVOKABLE void resetOffset();
    // Closes the panel and keeps the offset for the song.
    Q_INVOKABLE void saveOffset();
    // Closes the panel and goes back to the song's kept offset.
    Q_INVOKABLE void closeAdjust();

signals:
    void servicesChanged();
    void currentIndexChanged();
    void linesChanged();
    void adjustingChanged();
    void offsetChanged();
    void jumped();

private:
    void onPosition(qint64 positionMs);
    void onPlaying(bool playing);
    void onSong(qint64 songOffset);
    void updateCurrent();
    // The theme's "ignoreEmptyLine" of the services' player; the default without services.
    bool ignoreEmptyLine() const;
    void setOffset(qint64 offset);
    QCoro::Task<> keepOffset(qint64 offset);

    QPointer<NowPlayingServices> m_services;
    ConnectionSet m_connections;
    QString m_main;
    QString m_translation;
    bool m_built = false;
    bool m_builtIgnoringEmpty = false; // the empty-line setting m_lines follow
    LyricDisplayLineList m_lines;
    int m_current = -1;
    bool m_adjusting = false;
    qint64 m_offset = 0;
    // The current song's own offset, as stored.
    qint64 m_songOffset = 0;
    qint64 m_reported = 0;
    Clock::Duration m_reportedAt{0};
    bool m_playing = false;
    Timer m_ticker;
};

// "mm:ss" of a time in milliseconds: 75 s is "01:15", 3725 s "62:05".
QString lyricTimeText(qint64 ms);

} // namespace vantelo
