/*
 * Carries one portal call from sending to its answer. send() creates the request, subscribes to
 * its expected path, makes the call and, if the reply names another path, moves the subscription
 * there. Success, refusal and failure all end in finish(), which runs the callback once and
 * schedules the request's deletion, so callers never hold or free it.
 */
#include "core/platform/PortalRequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <atomic>

namespace vantelo {

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kRequestInterface = "org.freedesktop.portal.Request";

} // namespace

PortalRequest::PortalRequest(QDBusConnection bus, Done done, QObject* owner)
    : QObject(owner), m_bus(std::move(bus)), m_done(std::move(done))
{
}

QString PortalRequest::requestPath(const QString& sender, const QString& token)
{
    QString name = sender;
    if (name.startsWith(u':'))
        name.remove(0, 1);
    // Neither a colon nor a dot may appear in a D-Bus path element. Sender ":1.42" with token
    // "vantelo7" gives a path ending in "1_42/vantelo7".
    name.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + name + u'/' + token;
}

QString PortalRequest::newToken(const QString& prefix)
{
    // One counter serves all prefixes, and being atomic it gives distinct numbers across threads
    // too.
    static std::atomic<quint64> counter{0};
    return prefix + QString::number(++counter);
}

void PortalRequest::send(QDBusConnection bus, QDBusMessage call, QVariantMap options, QObject* owner, Done done)
{
    auto* request = new PortalRequest(bus, std::move(done), owner);
    const QString token = newToken(QStringLiteral("vantelo"));
    options.insert(QStringLiteral("handle_token"), token);
    QList<QVariant> arguments = call.arguments();
    arguments << options;
    call.setArguments(arguments);
    // Listening first: the portal may answer before the call's own reply.
    if (!request->listen(requestPath(bus.baseService(), token))) {
        // The callback runs before send() returns in this case, so callers must be ready for that.
        request->finish({2, {}, QStringLiteral("cannot listen for the portal's answer")});
        return;
    }
    // The watcher is a child of the request, so its handler cannot run on a deleted request.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            request->finish({2, {}, reply.error().message()});
            return;
        }
        // Portals older than the handle_token rule pick their own path.
        const QString path = reply.value().path();
        // The answer may have come before this reply; a finished request must not subscribe again.
        if (!request->m_finished && path != request->m_path) {
            request->stopListening();
            if (!request->listen(path))
                request->finish({2, {}, QStringLiteral("cannot listen for the portal's answer")});
        }
    });
}

bool PortalRequest::listen(const QString& path)
{
    m_path = path;
    return m_bus.connect(QString::fromLatin1(kPortalService), path, QString::fromLatin1(kRequestInterface),
                         QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    m_bus.disconnect(QString::fromLatin1(kPortalService), m_path, QString::fromLatin1(kRequestInterface),
                     QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::onResponse(uint response, const QVariantMap& results)
{
    finish({response, results, {}});
}

void PortalRequest::finish(const PortalAnswer& answer)
{
    // A signal and a failed reply can both end up here; the first one wins.
    if (m_finished)
        return;
    m_finished = true;
    stopListening();
    // Deletion waits for the event loop, since this often runs inside the request's own slot.
    deleteLater();
    m_done(answer);
}

} // namespace vantelo
