#pragma once

#include "FakeHttpServer.h"

#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <memory>

class QNetworkAccessManager;

namespace vantelo::test {

// A UPnP MediaRenderer on 127.0.0.1 that speaks the protocol: answers
// M-SEARCH, serves its description, takes AVTransport and RenderingControl
// SOAP calls (checking SOAPACTION against the body and InstanceID 0,
// answering faults 701 (a Stop, Pause, Play or Seek with nothing loaded),
// 402, 710 and, when asked, 705), fetches the media
// URL it is told to play, and keeps GENA subscriptions (escaped LastChange
// events, renewals by SID only, 412 for lapsed ones). Time runs on the
// injectable clock.
class FakeRenderer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString udn = QStringLiteral("uuid:fake-renderer-1");
        QString name = QStringLiteral("Living Room");
        bool echoMetadata = true;      // GetMediaInfo and events give back the DIDL sent
        bool events = true;            // offers event subscriptions
        bool renderingControl = true;  // has a volume
        bool lockedWhilePlaying = false; // a new URI while playing gets 705
        bool hangDescription = false;  // accepts the description request and never answers
        QString locationHost;          // LOCATION host when not 127.0.0.1 (a foreign one)
        quint64 defaultLength = 200;   // seconds, for items without setDuration
        std::chrono::milliseconds answerDelay{0}; // before answering a search (the MX spread)
        // Behaviours of renderers met in the field, each switchable:
        // while PAUSED_PLAYBACK a new URI is taken for the reports, yet Play
        // resumes the old stream unfetched; after a failed stream a new URI
        // is ignored altogether; a Stop clears both.
        bool pausedUriIgnored = false;
        // A HEAD of the URI before taking it; a wildcard or missing
        // Content-Type is refused with 714. A HEAD left unanswered is held
        // open, and with two held the renderer stops answering SOAP.
        bool headBeforeAccept = false;
        // A stream that could not be opened stays PLAYING at 0:00:00.
        bool playingWhenStreamFails = false;
        // TrackDuration reads 0:00:00 this long after Play (the stream is still opening).
        std::chrono::milliseconds lengthUnknownFor{0};
        // Answers an M-SEARCH only when its HOST names the multicast group.
        bool searchNeedsGroupHost = false;
        int maxAge = 1800; // seconds its search answers hold
    };

    explicit FakeRenderer(Options options, QObject* parent = nullptr);
    FakeRenderer();
    ~FakeRenderer() override;

    quint16 ssdpPort() const { return m_ssdp.localPort(); }
    const Options& options() const { return m_options; }
    FakeHttpServer& http() { return m_http; }
    // Stops answering searches (gone from the network).
    void setAnswering(bool answering) { m_answering = answering; }
    // Dies where it is: searches go unanswered and every connection is cut unanswered.
    void die();
    // Says it leaves the network: the ssdp:byebye notices of its root
    // device, itself and its type, sent to 127.0.0.1:`port`.
    void sayByebye(quint16 port);
    // HEADs of media URIs it sent and those still unanswered.
    int headsSent() const { return m_headsSent; }
    int headsHeld() const { return m_headsHeld; }

    QString transportState() const { return m_state; }
    QString currentUri() const { return m_uri; }
    QString currentMetadata() const { return m_metadata; }
    quint64 positionSeconds() const;
    int volume() const { return m_volume; }
    // Length of the item at `uri` (set before it is played); defaultLength unless told.
    void setDuration(const QString& uri, quint64 seconds) { m_durations[uri] = seconds; }
    // The renderer changes state by itself (a remote, the end of the item).
    void setState(const QString& state);
    // The GET of the media URL: its status and the bytes it received.
    int mediaStatus() const { return m_mediaStatus; }
    const QByteArray& mediaBytes() const { return m_mediaBytes; }
    int mediaRequests() const { return m_mediaRequests; }

    // Subscriptions: their SIDs, and lapsing them all (renewals get 412).
    QStringList subscriptionIds() const { return m_subscriptions.keys(); }
    void lapseSubscriptions() { m_subscriptions.clear(); }
    // Sends the current state as an event to every subscriber, from `from`;
    // the statuses the subscribers answered land in notifyStatuses().
    void sendEvent(const QHostAddress& from = QHostAddress::LocalHost);
    // An event to the first subscriber's callback under another SID.
    void sendEventWithSid(const QString& sid);
    const QList<int>& notifyStatuses() const { return m_notifyStatuses; }

    QList<RecordedRequest> soapCalls(const QString& action) const;
    // Another control point loads an item of its own and plays it.
    void playForeign(const QString& uri, const QString& metadata);
    // GetPositionInfo answers with fault 501 while set.
    void setFailPositionInfo(bool fail) { m_failPositionInfo = fail; }
    int descriptionRequests() const { return m_http.requestsTo(QStringLiteral("/description.xml")).size(); }

private:
    struct Subscription {
        QUrl callback;
        int sequence = 0;
    };
    void onSearch();
    void notify(Subscription& subscription, const QString& sid, const QHostAddress& from);
    FakeReply onControl(const RecordedRequest& request, bool transport);
    FakeReply onEvents(const RecordedRequest& request);
    FakeReply onTransportAction(const QString& action, const QMap<QString, QString>& arguments);
    FakeReply onRenderingAction(const QString& action, const QMap<QString, QString>& arguments);
    QByteArray description() const;
    QByteArray lastChangeBody() const;
    void changeState(const QString& state);
    void fetchMedia();
    void scheduleEnd();

    Options m_options;
    FakeHttpServer m_http;
    QUdpSocket m_ssdp;
    bool m_answering = true;
    QString m_state = QStringLiteral("NO_MEDIA_PRESENT");
    QString m_uri;
    QString m_metadata;
    QMap<QString, quint64> m_durations;
    quint64 m_positionBase = 0;  // seconds at the last start/seek/pause
    qint64 m_playingSinceMs = -1; // monotonic ms while playing
    int m_volume = 50;
    int m_mediaStatus = 0;
    int m_mediaRequests = 0;
    QByteArray m_mediaBytes;
    QMap<QString, Subscription> m_subscriptions;
    int m_nextSid = 1;
    QList<int> m_notifyStatuses;
    std::unique_ptr<QNetworkAccessManager> m_network;
    quint64 m_endTimer = 0;
    bool m_failPositionInfo = false;
    bool m_dead = false;
    QString m_fetchedUri;        // the stream it actually plays
    bool m_streamFailed = false; // the last fetch failed
    qint64 m_playStartedMs = -1; // monotonic ms of the last Play
    int m_headsSent = 0;
    int m_headsHeld = 0;
    // Sends a HEAD of `uri` and reports its Content-Type (empty for an error
    // status), or nullopt when none came within kHeadLimit.
    void askContentType(const QString& uri, std::function<void(const std::optional<QByteArray>&)> done);
    FakeReply takeUri(const QMap<QString, QString>& arguments);
    static constexpr std::chrono::milliseconds kHeadLimit{3000};
};

} // namespace vantelo::test
