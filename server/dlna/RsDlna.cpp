/*
 * Searches the network for renderers and keeps one RsRender for each UDN as long as somebody holds
 * it. dlnaSearch() collects replies for the given time, with one description fetch running for
 * each new location, then allows the fetches a grace period and builds the map. Searches and their
 * fetches share a SearchRound, while m_known carries the renderers from one search to the next
 * through weak pointers.
 */
#include "server/dlna/RsDlna.h"

#include "core/logging/Log.h"
#include "core/time/Delay.h"
#include "server/dlna/RsRender.h"
#include "server/dlna/SsdpNoticeListener.h"
#include "server/http/HttpClient.h"

#include <QSet>

namespace vantelo {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(25);

} // namespace

// Filled while the search's description fetches run.
struct RsDlna::SearchRound {
    QSet<QString> locations;
    std::vector<std::pair<RendererDescription, int>> found; // with its max-age, seconds
    int pending = 0;
    // Set once the results are being gathered: later replies start no fetch and late descriptions
    // are dropped.
    bool closed = false;
};

namespace {

// Runs detached from the search, so it shares ownership of the client and the round and stays
// valid even if the search ends first.
QCoro::Task<> fetchDescription(std::shared_ptr<HttpClient> http, SsdpReply reply,
                               std::shared_ptr<RsDlna::SearchRound> round)
{
    const HttpRequest request = HttpRequest::get(reply.location);
    try {
        HttpResponse response = co_await http->send(request);
        auto description = readRendererDescription(response.body, reply.location);
        if (!description)
            logWarning(QStringLiteral("[dlna] unusable description at ") + reply.location.toString(QUrl::RemoveQuery));
        else if (!round->closed)
            round->found.emplace_back(std::move(*description), reply.maxAgeSeconds);
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("[dlna] description failed: ") + QString::fromUtf8(error.what()));
    }
    // Reached after a success, an unusable description or a caught failure alike; a missed
    // decrement would make the search wait out its whole grace period.
    --round->pending;
}

} // namespace

RsDlna::RsDlna(DlnaSearchOptions options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    HttpClientOptions http;
    // Descriptions are fetched from the renderer directly, never through a proxy.
    http.proxyRule = [] { return QStringLiteral("DIRECT"); };
    http.connectTimeout = std::chrono::seconds(5);
    http.idleTimeout = std::chrono::seconds(5);
    http.maxReplyBytes = kMaxUpnpXmlBytes;
    m_http = HttpClient::create(std::move(http));
}

RsDlna::~RsDlna() = default;

int RsDlna::pendingDescriptions() const
{
    return m_round ? m_round->pending : 0;
}

quint16 RsDlna::noticePort() const
{
    return m_notices ? m_notices->port() : 0;
}

void RsDlna::hearNotices()
{
    if (m_notices)
        return;
    auto notices = std::make_unique<SsdpNoticeListener>();
    // On failure m_notices stays empty, so the search goes on without notices and the next one
    // tries again.
    if (!notices->listen(m_options.noticePort.value_or(m_options.multicast ? 1900 : 0)))
        return;
    connect(notices.get(), &SsdpNoticeListener::left, this, [this](const QString& udn) {
        const auto known = m_known.find(udn);
        if (known == m_known.end())
            return;
        // The render may be gone already, as m_known does not keep it alive; rendererLeft() is
        // emitted either way.
        if (const std::shared_ptr<RsRender> render = known->second.lock())
            render->setValidFor(std::chrono::seconds(0));
        logDebug(QStringLiteral("[dlna] renderer left: ") + udn);
        emit rendererLeft(udn);
    });
    m_notices = std::move(notices);
}

QCoro::Task<RendererMap> RsDlna::dlnaSearch(quint32 seconds)
{
    hearNotices();
    auto round = std::make_shared<SearchRound>();
    m_round = round;
    auto search = std::make_unique<SsdpSearch>(m_options);
    connect(search.get(), &SsdpSearch::found, this, [round, http = m_http](const SsdpReply& reply) {
        const QString location = reply.location.toString();
        // Several replies can name the same location; only the first one starts a fetch.
        if (round->closed || round->locations.contains(location))
            return;
        round->locations.insert(location);
        ++round->pending;
        (void)fetchDescription(http, reply, round);
    });
    search->start();
    co_await delayFor(std::chrono::seconds(seconds), this);
    search.reset();
    // Uses the monotonic clock, so a change of the system time neither shortens nor stretches the
    // grace period.
    const auto graceEnd = Clock::instance().monotonic() + kDescriptionGrace;
    while (round->pending > 0 && Clock::instance().monotonic() < graceEnd)
        co_await delayFor(kPollStep, this);
    round->closed = true;
    // A search started meanwhile has put its own round here, which must stay.
    if (m_round == round)
        m_round.reset();

    RendererMap renderers;
    for (const auto& [description, maxAge] : round->found) {
        // If one renderer was described at two locations, the description that arrived first wins.
        if (renderers.contains(description.udn))
            continue;
        // An unknown UDN gets an empty weak pointer here, so lock() gives null and a new render is
        // made. A render still held from an earlier search is updated in place, so its holders
        // keep the same object.
        std::shared_ptr<RsRender> render = m_known[description.udn].lock();
        if (render) {
            render->updateDescription(description);
        } else {
            render = std::make_shared<RsRender>(description, m_http);
            m_known[description.udn] = render;
        }
        render->setValidFor(std::chrono::seconds(maxAge));
        renderers.insert(description.udn, render);
    }
    // Drops the UDNs whose render nobody holds any more. Those found just now survive because the
    // map still owns them.
    std::erase_if(m_known, [](const auto& entry) { return entry.second.expired(); });
    co_return renderers;
}

} // namespace vantelo
