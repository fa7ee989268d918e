/*
 * Builds, stores, loads and updates the record of one configured server. New records, records read
 * from JSON and copies with another password go through newServerConfig, which settles the id and
 * user name, binds the credentials to the record and merges duplicates. The API object is made on
 * the first call to serverApi and is then owned by the record. The device is held weakly, so a
 * server record does not keep its device record alive.
 */
#include "server/records/ServerConfig.h"

#include "core/time/Clock.h"
#include "server/records/ClientDevice.h"
#include "server/clients/MusicServerApi.h"
#include "server/clients/ServerApiFactory.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace vantelo {

// The one place allowed to fill the record's set-once fields.
struct ServerConfigAccess {
    static ServerConfigPtr make() { return ServerConfigPtr(new ServerConfig()); }
    static void setIdentity(ServerConfig& config, QString id, QString username)
    {
        config.m_id = std::move(id);
        config.m_username = std::move(username);
    }
    static void setApi(ServerConfig& config, std::unique_ptr<MusicServerApi> api) { config.m_api = std::move(api); }
};

// Defined here, where MusicServerApi is a complete type, because destroying the owned API object
// needs its full definition.
ServerConfig::~ServerConfig() = default;

// The temporary lock ends with this call, so the returned pointer does not keep the device alive.
// It is nullptr when no device was set or the device is gone.
ClientDevice* ServerConfig::device() const { return m_device.lock().get(); }

// Setting the same device again is allowed. While an owner is alive, any other argument throws,
// nullptr included. The device must be managed by a shared_ptr, or weak_from_this gives an empty
// link.
void ServerConfig::setDevice(ClientDevice* device)
{
    const ClientDevice* owner = this->device();
    if (owner && owner != device)
        throw std::logic_error("server record already belongs to another device record");
    m_device = device ? device->weak_from_this() : std::weak_ptr<ClientDevice>();
}

QString newServerId()
{
    // Two records made within the same millisecond must not share an id: the
    // device record keys its servers by id and would merge them.
    static qint64 lastIssued = 0;
    const qint64 now = Clock::instance().now().toMSecsSinceEpoch();
    // If the last id was 1000 and the clock still reads 1000, the next is 1001; if the clock then
    // falls back to 990, the next is 1002. The counter has no lock, so calls must not run at the
    // same time.
    lastIssued = std::max(now, lastIssued + 1);
    return QString::number(lastIssued);
}

ServerConfigPtr newServerConfig(std::vector<ServerCredentials> credentials, QList<HostInfo> hosts,
                                MusicServerType serverType, NewServerConfigOptions options)
{
    // Chosen before the loop below, which moves the credentials away. An explicit name wins, then
    // that of the first credentials; with neither there is no user to select and creation fails.
    QString username;
    if (options.username)
        username = *options.username;
    else if (!credentials.empty())
        username = credentials.front().username;
    else
        throw SettingsReadError("No element");

    ServerConfigPtr config = ServerConfigAccess::make();
    ServerConfigAccess::setIdentity(*config, options.id ? *options.id : newServerId(), username);
    for (ServerCredentials& entry : credentials) {
        entry.bindTo(config.get());
        auto& stored = config->credentials();
        // A later entry with the same user name replaces the earlier one in its place: users a, b,
        // a give two entries, the second a followed by b. This keeps user names unique, which
        // currentCredentials relies on when it takes the first match.
        const auto same = std::find_if(stored.begin(), stored.end(),
                                       [&](const ServerCredentials& c) { return c.username == entry.username; });
        if (same != stored.end())
            *same = std::move(entry);
        else
            stored.push_back(std::move(entry));
    }
    config->hosts = std::move(hosts);
    config->serverType = serverType;
    config->directMode = options.directMode;
    config->nickname = std::move(options.nickname);
    config->info = std::move(options.info);
    config->plexResources = std::move(options.plexResources);
    config->selectedPlexResourceName = std::move(options.selectedPlexResourceName);
    config->sections = std::move(options.sections);
    config->selectedSectionKey = std::move(options.selectedSectionKey);
    return config;
}

// The API object and the device link belong to the running program and are not written; the API
// object is made again on demand after loading.
Json serverConfigToJson(const ServerConfig& config)
{
    Json json = Json::object();
    json["id"] = jsonOf(config.id());
    json["directMode"] = config.directMode;
    json["nickname"] = jsonOf(config.nickname);
    // Stored as an index, which has to agree with the enumByIndex read in serverConfigFromJson.
    json["serverType"] = serverTypeIndex(config.serverType);
    Json hosts = Json::array();
    for (const HostInfo& host : config.hosts)
        hosts.push_back(hostInfoToJson(host));
    json["hosts"] = std::move(hosts);
    Json credentials = Json::array();
    for (const ServerCredentials& entry : config.credentials())
        credentials.push_back(serverCredentialsToJson(entry));
    json["credentials"] = std::move(credentials);
    json["selectedPlexResourceName"] = jsonOf(config.selectedPlexResourceName);
    // Null and [] mean different things here: null is a list that was not set, [] one that was set
    // and is empty. The reader keeps the two apart, and the same goes for sections.
    if (config.plexResources) {
        Json resources = Json::array();
        for (const PlexResource& resource : *config.plexResources)
            resources.push_back(plexResourceToJson(resource));
        json["plexResources"] = std::move(resources);
    } else {
        json["plexResources"] = nullptr;
    }
    if (config.sections) {
        Json sections = Json::array();
        for (const MSSection& section : *config.sections)
            sections.push_back(msSectionToJson(section));
        json["sections"] = std::move(sections);
    } else {
        json["sections"] = nullptr;
    }
    json["selectedSectionKey"] = jsonOf(config.selectedSectionKey);
    json["username"] = jsonOf(config.username());
    json["info"] = config.info ? musicServerInfoToJson(*config.info) : Json(nullptr);
    return json;
}

namespace {

QList<HostInfo> hostsFrom(const JsonFields& fields)
{
    QList<HostInfo> hosts;
    if (const Json* list = optionalList(fields, "hosts")) {
        for (const Json& element : *list) {
            // Earlier versions stored bare address texts; those were never typed by the user.
            if (element.is_string())
                hosts.append(HostInfo{qstringOf(element), false, false, std::nullopt});
            else
                hosts.append(hostInfoFromJson(element));
        }
    }
    return hosts;
}

// Credentials are written as a list; a map from user name to credentials is
// accepted as well, the key standing in for a missing user name.
std::vector<ServerCredentials> credentialsFrom(const JsonFields& fields)
{
    std::vector<ServerCredentials> credentials;
    const Json* value = fields.find("credentials");
    if (!value)
        return credentials;
    if (value->is_array()) {
        for (const Json& element : *value)
            credentials.push_back(serverCredentialsFromJson(element));
    } else if (value->is_object()) {
        for (const auto& [username, element] : value->items()) {
            ServerCredentials entry = serverCredentialsFromJson(element);
            // Asks the JSON element itself, so a user name stored inside it wins over the map key.
            if (!JsonFields(element).has("username"))
                entry.username = QString::fromStdString(username);
            credentials.push_back(std::move(entry));
        }
    } else {
        JsonFields::fail("credentials", "is not a list");
    }
    return credentials;
}

// The earlier Plex-specific key wins when it holds a value.
std::string_view preferredKey(const JsonFields& fields, std::string_view earlier, std::string_view current)
{
    return fields.has(earlier) ? earlier : current;
}

} // namespace

// Only collects the parts and leaves the defaults to newServerConfig. A record without an id
// therefore gets a fresh one, a missing user name falls back to the first credentials, and a
// record with neither a user name nor credentials fails to load.
ServerConfigPtr serverConfigFromJson(const Json& json)
{
    const JsonFields fields(json);
    QList<HostInfo> hosts = hostsFrom(fields);

    NewServerConfigOptions options;
    if (const Json* sections = optionalList(fields, preferredKey(fields, "plexSections", "sections"))) {
        // Done before the loop so that a stored empty list comes back as an empty list and not as
        // unset.
        options.sections.emplace();
        for (const Json& section : *sections)
            options.sections->append(msSectionFromJson(section));
    }
    const auto serverType = fields.enumByIndex<MusicServerType>("serverType", MusicServerType::subsonic);
    options.nickname = fields.optionalText("nickname");
    std::vector<ServerCredentials> credentials = credentialsFrom(fields);
    options.username = fields.optionalText("username");
    options.selectedPlexResourceName = fields.optionalText("selectedPlexResourceName");
    if (const Json* resources = optionalList(fields, "plexResources")) {
        options.plexResources.emplace();
        for (const Json& resource : *resources)
            options.plexResources->append(plexResourceFromJson(resource));
    }
    // Decided separately from the sections list above, so a record may hold one earlier key and
    // one current key.
    options.selectedSectionKey =
        fields.optionalText(preferredKey(fields, "selectedPlexSectionKey", "selectedSectionKey"));
    options.id = fields.optionalText("id");
    options.directMode = fields.boolean("directMode", false);
    if (const Json* info = fields.find("info"))
        options.info = musicServerInfoFromJson(*info);

    return newServerConfig(std::move(credentials), std::move(hosts), serverType, std::move(options));
}

// Gives nullptr when no entry has the record's user name, which can happen because an explicit
// user name is not checked against the credentials. The pointer leads into the credentials list,
// so do not keep it across additions or removals.
ServerCredentials* currentCredentials(ServerConfig& config)
{
    auto& all = config.credentials();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const ServerCredentials& c) { return c.username == config.username(); });
    return it == all.end() ? nullptr : &*it;
}

const ServerCredentials* currentCredentials(const ServerConfig& config)
{
    // The cast only lets both overloads share one search; that search changes nothing, and the
    // result goes back as const.
    return currentCredentials(const_cast<ServerConfig&>(config));
}

// Builds a separate record and leaves the given one untouched. Only the current user gets the new
// password; with none given, each entry keeps its old one. Credential fields not copied below
// start at their defaults. No id is passed on, so the copy gets its own, and options not set
// below, such as nickname and sections, stay unset.
ServerConfigPtr withPassword(const ServerConfig& config, const std::optional<QString>& newPassword,
                             const ServerApiFactories& factories)
{
    std::vector<ServerCredentials> copies;
    for (const ServerCredentials& old : config.credentials()) {
        ServerCredentials copy;
        copy.username = old.username;
        copy.password = (newPassword && old.username == config.username()) ? *newPassword : old.password;
        copy.qcId = old.qcId;
        copy.otpCode = old.otpCode;
        // The server's refusal of the token form does not depend on the password.
        copy.useLegacyAuth = old.useLegacyAuth;
        copies.push_back(std::move(copy));
    }
    NewServerConfigOptions options;
    // Passed explicitly, since the first credentials may belong to a user other than the current
    // one.
    options.username = config.username();
    options.directMode = config.directMode;
    options.info = config.info;
    ServerConfigPtr copy = newServerConfig(std::move(copies), config.hosts, config.serverType, std::move(options));
    copy->setDevice(config.device());
    // Made only if the original already had an API object, and with the same HTTP clients. This
    // comes after setDevice, so the factory receives a record that already has its device.
    if (config.api())
        serverApi(*copy, factories, config.api()->http());
    return copy;
}

// Adds unknown addresses and, when the new ones are all supplied by the server side, drops
// supplied addresses that are no longer listed. With typed U and supplied A and B, merging
// supplied B and C marks A and B, unmarks B and appends C, leaving U, B, C. One typed address
// among the new ones turns the dropping off. An empty list counts as all supplied, so it removes
// the supplied addresses and keeps the typed ones.
void mergeHosts(ServerConfig& config, const QList<HostInfo>& newHosts)
{
    QList<HostInfo> toRemove;
    const bool allSupplied = std::all_of(newHosts.begin(), newHosts.end(), [](const HostInfo& h) { return !h.canModify; });
    if (allSupplied) {
        for (const HostInfo& host : config.hosts) {
            if (!host.canModify)
                toRemove.append(host);
        }
    }
    for (const HostInfo& host : newHosts) {
        // Compares urls only, so a known address keeps its existing flags and quality and the new
        // entry's values are ignored.
        if (config.hosts.contains(host))
            toRemove.removeAll(host);
        else
            config.hosts.append(host);
    }
    config.hosts.removeIf([&](const HostInfo& host) { return toRemove.contains(host); });
}

// Once the API object exists, later calls return it and ignore factories and http. The record owns
// it, so the reference must not outlive the record.
MusicServerApi& serverApi(ServerConfig& config, const ServerApiFactories& factories, const ServerHttpClients& http)
{
    if (!config.api())
        ServerConfigAccess::setApi(config, factories.create(config, http));
    return *config.api();
}

} // namespace vantelo
