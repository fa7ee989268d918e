/*
 * Shows and changes the audio quality of one server line, found by server id and line address.
 * Both are set separately, and line() looks the record up again for each use, so no pointer into
 * the list is kept between calls. Until they name a line, choices() marks the default and choose()
 * refuses.
 */
#include "ui/settings/LibraryHostQualityModel.h"

#include "library/downloads/DownloadQuality.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/LibraryLinesTexts.h"

namespace vantelo {

LibraryHostQualityModel::LibraryHostQualityModel(QObject* parent) : SettingsPageModel(parent) {}

void LibraryHostQualityModel::setServerId(const QString& id)
{
    if (m_serverId == id)
        return;
    m_serverId = id;
    emit changed();
}

void LibraryHostQualityModel::setHost(const QString& host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit changed();
}

HostInfo* LibraryHostQualityModel::line() const
{
    const ServerConfigPtr config = m_services ? serverConfigById(m_services->servers(), m_serverId) : nullptr;
    if (!config)
        return nullptr;
    const auto found = std::find_if(config->hosts.begin(), config->hosts.end(),
                                    [this](const HostInfo& host) { return host.url == m_host; });
    // Points into the config's own list, so a write through it changes the record; the pointer
    // must not outlive a change to that list. Of two lines with the same address, the first is
    // taken.
    return found == config->hosts.end() ? nullptr : &*found;
}

QVariantList LibraryHostQualityModel::choices() const
{
    const HostInfo* host = line();
    const std::optional<AudioQuality> own = host ? host->audioQuality : std::nullopt;
    // Marked by rank, so a stored quality of equal rank marks its choice.
    const int currentRank = audioQualityRank(own.value_or(AudioQuality::unknown));
    QVariantList out{QVariantMap{{QStringLiteral("label"), libraryLinesText::defaultQuality.text()},
                                 {QStringLiteral("selected"), !own.has_value()}}};
    for (AudioQuality quality : selectableDownloadQualities())
        out.append(QVariantMap{{QStringLiteral("label"), audioQualityLabel(quality)},
                               {QStringLiteral("selected"), own.has_value() && audioQualityRank(quality) == currentRank}});
    return out;
}

bool LibraryHostQualityModel::choose(int index)
{
    const QList<AudioQuality> qualities = selectableDownloadQualities();
    HostInfo* host = line();
    // The list shown has one row more than the qualities, so an index equal to their number is
    // still valid: row 0 clears the quality and row 3 takes qualities.at(2).
    if (!host || index < 0 || index > qualities.size())
        return false;
    host->audioQuality = index == 0 ? std::nullopt : std::optional<AudioQuality>(qualities.at(index - 1));
    // The device record's change hook saves the "music_server" section and
    // announces the save.
    if (const ClientDevicePtr device = m_services->servers().clientDevice())
        device->notifyChanged();
    emit changed();
    return true;
}

} // namespace vantelo
