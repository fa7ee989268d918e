#pragma once

#include "server/dlna/RsRecords.h"
#include "server/dlna/UpnpMessages.h"
#include "server/dlna/UpnpReplies.h"

#include <QCoroTask>
#include <QHash>
#include <QMap>
#include <QObject>
#include <memory>

namespace vantelo {

class HttpClient;
class NotifyResponder;

// One renderer found by a search: drives its AVTransport and RenderingControl
// by SOAP, and follows its transport state through a GENA subscription.
// Calls may overlap; each keeps the renderer alive until it completes.
class RsRender : public QObject, public std::enable_shared_from_this<RsRender> {
    Q_OBJECT
public:
    RsRender(RendererDescription description, std::shared_ptr<HttpClient> http);
    ~RsRender() override;

    // The UDN: the renderer's id.
    const QString& udn() const { return m_description.udn; }
    const RendererDescription& description() const { return m_description; }
    // A later search found the renderer again, perhaps at new addresses.
    void updateDescription(const RendererDescription& description);

    // The renderer's announcement holds this long from now (its max-age).
    void setValidFor(std::chrono::seconds maxAge);
    // Its announcement ran out with no newer one: it may be gone.
    bool expired() const;

    QString renderInfo() const;
    QString renderName() const;

    // What the renderer holds; nothing when it holds no item.
    QCoro::Task<std::optional<RsMediaInfo>> renderCurrentMedia();
    QCoro::Task<RsPlaybackState> renderTransportState();
    QCoro::Task<> renderPause();
    // A renderer already stopped may refuse (701): that counts as done.
    QCoro::Task<> renderStop();
    QCoro::Task<> renderPlay();
    QCoro::Task<RsPositionInfo> renderPositionInfo();
    QCoro::Task<> renderSeek(quint64 seconds);
    // Stops the transport first unless it is known to be stopped: some
    // renderers take a new item while paused or after a failed stream and
    // then go on with the old one.
    QCoro::Task<> renderSetMedia(RsMediaInfo media);
    // 0.0 to 1.0; nothing happens on a renderer without RenderingControl.
    QCoro::Task<> renderSetVolume(float volume);
    // Subscribes to transport events; they arrive as renderEvent.
    QCoro::Task<> renderSubscribe();
    // Renews the subscription; one the renderer has let lapse (412) is made afresh.
    QCoro::Task<> renderRenewSubscription();
    QCoro::Task<> renderUnsubscribe();

    // The subscription's SID; empty without one.
    QString subscriptionId() const;

signals:
    void renderEvent(const vantelo::RsRenderEvent& event);

private:
    QCoro::Task<QMap<QString, QString>> call(UpnpService service, QString action, SoapArguments arguments);
    QCoro::Task<QMap<QString, QString>> transport(QString action, SoapArguments arguments = {});
    QCoro::Task<> setTransportUri(const RsMediaInfo& media);
    void onNotify(const QByteArray& body);
    std::optional<QString> idOf(const std::optional<QString>& uri, const std::optional<QString>& didlId) const;
    void noteState(RsPlaybackState state) { m_knownState = state; }

    RendererDescription m_description;
    std::shared_ptr<HttpClient> m_http;
    NotifyResponder* m_responder;
    QHash<QString, QString> m_idsByUri; // what we handed over: URI → our id
    // The transport state last reported or brought about; none until known.
    std::optional<RsPlaybackState> m_knownState;
    std::optional<std::chrono::milliseconds> m_validUntil; // monotonic
};

} // namespace vantelo
