/*
 * Shows the connection lines of one library as rows and passes the user's edits to a
 * ServerAddressOrderer. The orderer either arrives through setOrderer or is created by
 * lineOrderer, and both ways end in useOrderer, which ties its changed signal to this model. The
 * actions fetch the orderer through lineOrderer, so they also work when none had been set up
 * earlier. lines() reads the orderer and the stored record afresh, which is why a changed signal
 * is enough to refresh the page.
 */
#include "ui/settings/LibraryHostsModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Toasts.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/ServerAddressOrderer.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/HostLineText.h"
#include "ui/settings/LibraryLinesTexts.h"

namespace vantelo {

namespace {

// The record's own value of the line: a quality chosen on the line's quality
// page lands there, not in the orderer's row.
std::optional<AudioQuality> storedQualityOf(const ServerConfig& config, const AddressEntry& entry)
{
    // The address is the link between the two lists: the first stored host with the same url
    // supplies the quality, even when its value is none.
    for (const HostInfo& host : config.hosts) {
        if (host.url == entry.host.url)
            return host.audioQuality;
    }
    // A line that the stored record does not list yet still shows the quality held in its own row.
    return entry.host.audioQuality;
}

} // namespace

LibraryHostsModel::LibraryHostsModel(QObject* parent) : SettingsPageModel(parent) {}

// The callback registered in componentComplete captures this, so the subscription ends before the
// members go away.
LibraryHostsModel::~LibraryHostsModel() { m_saves.cancel(); }

QObject* LibraryHostsModel::orderer() const { return m_orderer; }

void LibraryHostsModel::setOrderer(QObject* orderer)
{
    auto* given = qobject_cast<ServerAddressOrderer*>(orderer);
    // A null or foreign object leaves the current orderer in place. Returning for the same object
    // also protects the reset below, which would otherwise destroy the orderer just handed in when
    // it is the model's own.
    if (!given || given == m_orderer)
        return;
    // Destroying the model's own orderer clears the QPointer too, so useOrderer then finds nothing
    // to disconnect.
    m_ownOrderer.reset();
    useOrderer(given);
}

void LibraryHostsModel::useOrderer(ServerAddressOrderer* orderer)
{
    // Without this, an earlier orderer that is still alive would go on triggering refreshes here.
    if (m_orderer)
        disconnect(m_orderer, nullptr, this, nullptr);
    m_orderer = orderer;
    if (m_orderer)
        connect(m_orderer, &ServerAddressOrderer::changed, this, &SettingsPageModel::changed);
    emit changed();
}

void LibraryHostsModel::componentComplete()
{
    if (!m_services)
        return;
    m_saves = m_services->bus().eventsOfType<MusicServerConfigSavedEvent>().listen(
        this, [this](const MusicServerConfigSavedEvent&) { emit changed(); });
    // Runs after QML has set the properties, so an orderer given by the route is already in place
    // and no second one is made.
    lineOrderer();
}

ServerAddressOrderer* LibraryHostsModel::lineOrderer()
{
    if (m_orderer || !m_services)
        return m_orderer;
    // Opened without its library page: the lines of the library in use.
    const ClientDevicePtr device = m_services->servers().clientDevice();
    // With no device or no current library there is nothing to list; the callers treat the null as
    // a refused action.
    if (!device || !device->currentServerId)
        return nullptr;
    // The unique_ptr owns the orderer while m_orderer merely points to it, so both kinds of
    // orderer are used alike from here on.
    m_ownOrderer = startServerAddressOrderer(*device->currentServerId, m_services->servers(), m_services->bus());
    useOrderer(m_ownOrderer.get());
    return m_orderer;
}

QVariantList LibraryHostsModel::lines() const
{
    QVariantList rows;
    if (!m_orderer)
        return rows;
    const ServerConfigPtr& config = m_orderer->config();
    // Stays empty without a live client, and the isEmpty test below then keeps a row with an empty
    // url from being marked as in use.
    const QString inUse = config && config->api() ? config->api()->baseUrl() : QString();
    int position = 0;
    for (const AddressEntry& entry : m_orderer->entries()) {
        const std::optional<AudioQuality> quality = config ? storedQualityOf(*config, entry) : entry.host.audioQuality;
        rows.append(QVariantMap{{QStringLiteral("key"), entry.key},
                                {QStringLiteral("url"), entry.host.url},
                                {QStringLiteral("subtitle"), hostLineSubtitle(position, quality)},
                                {QStringLiteral("canModify"), entry.host.canModify},
                                {QStringLiteral("inUse"), !inUse.isEmpty() && entry.host.url == inUse}});
        ++position;
    }
    return rows;
}

bool LibraryHostsModel::openAdd()
{
    ServerAddressOrderer* orderer = lineOrderer();
    return orderer && m_services->router().pushNamed(QStringLiteral("LibraryHostEditSettings"), {}, {},
                                                     QVariant::fromValue<QObject*>(orderer));
}

bool LibraryHostsModel::openEdit(const QString& url)
{
    ServerAddressOrderer* orderer = lineOrderer();
    return orderer && m_services->router().pushNamed(QStringLiteral("LibraryHostEditSettings"), {},
                                                     {{QStringLiteral("url"), url}},
                                                     QVariant::fromValue<QObject*>(orderer));
}

bool LibraryHostsModel::openQuality(const QString& url)
{
    ServerAddressOrderer* orderer = lineOrderer();
    return orderer && m_services->router().pushNamed(
                          QStringLiteral("libraryHostAudioQualitySettings"),
                          {{QStringLiteral("id"), orderer->serverId()}, {QStringLiteral("host"), url}});
}

bool LibraryHostsModel::remove(const QString& url)
{
    ServerAddressOrderer* orderer = lineOrderer();
    if (orderer && orderer->removeServerHost(url)) {
        showSuccessToast(libraryLinesText::deleteSuccess.text());
        return true;
    }
    showErrorToast(libraryLinesText::deleteFailed.text());
    return false;
}

void LibraryHostsModel::connectTo(const QString& url)
{
    if (ServerAddressOrderer* orderer = lineOrderer())
        startLogged(connecting(orderer, url), "connectToLine");
}

QCoro::Task<> LibraryHostsModel::connecting(ServerAddressOrderer* orderer, QString url)
{
    // The url was taken by value because the caller's reference may end before the wait does.
    co_await m_lifetime.guarded(orderer->showConnectingProgress(std::move(url)));
    emit changed();
}

void LibraryHostsModel::move(const QString& fromKey, const QString& toKey)
{
    if (ServerAddressOrderer* orderer = lineOrderer())
        orderer->reorderAddress(fromKey, toKey);
}

void LibraryHostsModel::finishMove(const QString& key)
{
    if (ServerAddressOrderer* orderer = lineOrderer()) {
        // Ends the sequence that move() began; move() itself leaves the refresh to the orderer's
        // changed signal.
        orderer->finishAddressReorder(key);
        emit changed();
    }
}

int LibraryHostsModel::moveBy(int index, int step)
{
    ServerAddressOrderer* orderer = lineOrderer();
    if (!orderer || index < 0 || index >= orderer->entries().size())
        return index;
    const int target = index + step;
    // Impossible moves answer the old index. With three rows, index 2 and step 1 give target 3,
    // which is outside, so 2 comes back; step -1 gives target 1.
    if (step == 0 || target < 0 || target >= orderer->entries().size())
        return index;
    // Copied before the reorder, since afterwards the same index may hold another row while
    // finishAddressReorder still needs the moved one.
    const QString key = orderer->entries().at(index).key;
    orderer->reorderAddress(key, orderer->entries().at(target).key);
    orderer->finishAddressReorder(key);
    emit changed();
    return target;
}

} // namespace vantelo
