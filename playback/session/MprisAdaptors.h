/*
 * Declares the adaptors through which Qt shows the player on D-Bus: their properties, public slots
 * and signals become the members of the interface named in Q_CLASSINFO. Both hang on the
 * MprisService as their QObject parent, and exporting that object exports them with it. Fixed
 * answers are given inline, the others are fetched through m_service at call time. Names and
 * parameter types here are what bus clients see, so renaming one changes the interface.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace vantelo {

class MprisService;

// "org.mpris.MediaPlayer2": who the player is.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The service becomes the parent and so owns the adaptor; it is created with new and deleted
    // with the service.
    explicit MprisRootAdaptor(MprisService& service);

    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Vantelo"); }
    QString desktopEntry() const { return QStringLiteral("vantelo"); }
    // Empty to match OpenUri, which refuses every address.
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    MprisService& m_service;
};

// "org.mpris.MediaPlayer2.Player": transport requests and the playback state.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit PlayerAdaptor(MprisService& service);

    QString playbackStatus() const;
    QString loopStatus() const;
    double rate() const;
    // The only property setter: loop mode, shuffle and volume have no WRITE part and are read-only
    // on the bus.
    void setRate(double rate);
    bool shuffle() const;
    QVariantMap metadata() const;
    double volume() const;
    qlonglong position() const;
    // This and maximumRate() are both the published limits and the bounds setRate() checks, so a
    // change here moves both together.
    double minimumRate() const { return 0.1; }
    double maximumRate() const { return 2.0; }
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const { return true; }
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // Offset is in microseconds relative to the current position, while SetPosition takes an
    // absolute one.
    void Seek(qlonglong Offset);
    // TrackId must be the current trackId(), which keeps a late request from moving the song that
    // followed.
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    void OpenUri(const QString& Uri);

signals:
    // Emitted by MprisService, not by the adaptor itself, with the absolute position in
    // microseconds.
    void Seeked(qlonglong Position);

private:
    // False, with a D-Bus error to the caller, while the player has no back end.
    bool ready();
    // Runs the handler's request `start` when ready().
    template<typename Start>
    void whenReady(Start start);

    MprisService& m_service;
};

} // namespace vantelo
