#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "ui/widgets/songlist/SongTileMenu.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SleepTimer;
class SongActions;

// The sleep timer's remaining time as the sheet's timer cell shows it:
// hours and minutes, two digits each, joined by ":" ("01:05"); empty
// without a stop time.
QString sleepTimerRemainingText(const std::optional<QDateTime>& stopAt, const QDateTime& now);

// The action sheet of one song: the header (title, stars on a server that
// rates, else artists and album; the favourite heart), the action cells and
// the info cells. The song follows library updates while the sheet is open.
// The cells that open something of the shell announce it (`timerWanted`,
// `speedWanted`, `downloadWanted`, `artistWanted`, `albumWanted`); "Remove"
// closes the sheet with "removeFromSongList" (`closeWanted`). QML: the cells'
// `key` goes to `activate(key)`, the star bar to `rateSongFromSheet(stars)`.
class SongActionSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the opener of the sheet")
    Q_PROPERTY(QString title READ title NOTIFY songChanged)
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY songChanged)
    Q_PROPERTY(bool showStars READ showStars CONSTANT)
    Q_PROPERTY(bool halfStars READ halfStars CONSTANT)
    Q_PROPERTY(double stars READ stars NOTIFY songChanged)
    Q_PROPERTY(bool starred READ starred NOTIFY songChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QVariant cover READ cover NOTIFY songChanged)
    Q_PROPERTY(QVariantList actionCells READ actionCells NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList infoCells READ infoCells NOTIFY cellsChanged)
public:
    SongActionSheetModel(SongActions& actions, SongEntity song, bool showRemove, QObject* parent = nullptr);
    ~SongActionSheetModel() override;

    // The timer whose remaining time the timer cell shows; none: "Timer".
    void setSleepTimer(const SleepTimer* timer);
    // The song's cover as CoverImage takes it.
    void setCover(QVariant cover);

    const SongEntity& song() const { return m_song; }
    QString title() const { return m_song.title; }
    QString secondLine() const;
    bool showStars() const;
    bool halfStars() const;
    double stars() const;
    bool starred() const { return m_song.starred.has_value(); }
    bool busy() const { return m_busy; }
    QVariant cover() const { return m_cover; }
    // Maps with "key", "label", "icon", "enabled", in display order.
    QVariantList actionCells() const;
    QVariantList infoCells() const;

    Q_INVOKABLE void activate(const QString& key);
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void rateSongFromSheet(double stars);
    QCoro::Task<> rateSongFromSheetTask(double stars);
    QCoro::Task<> activateTask(QString key);

signals:
    void songChanged();
    void busyChanged();
    void cellsChanged();
    void closeWanted(const QString& result);
    void timerWanted();
    void speedWanted();
    void downloadWanted(const vantelo::SongEntity& song);
    void artistWanted(const QString& songId);
    void albumWanted(const vantelo::SongEntity& song);

private:
    void follow(const Song& updated);
    void setBusy(bool busy);
    void setRating(qint64 rating);
    bool isCurrentSong() const;

    SongActions& m_actions;
    SongEntity m_song;
    bool m_showRemove = false;
    bool m_busy = false;
    QVariant m_cover;
    QPointer<const SleepTimer> m_sleepTimer;
    BusSubscription m_libraryItems;
    BusSubscription m_timerChanged;
    Lifetime m_lifetime;
};

} // namespace vantelo
