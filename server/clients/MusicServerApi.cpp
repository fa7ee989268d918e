#include "server/clients/MusicServerApi.h"

#include "core/text/SemanticVersion.h"
#include "server/records/ServerConfig.h"

#include <QRegularExpression>

namespace vantelo {

MusicServerApi::MusicServerApi(ServerConfig& config, ServerHttpClients http)
    : m_config(config), m_http(std::move(http))
{
}

MusicServerApi::~MusicServerApi() = default;

QString MusicServerApi::baseUrl()
{
    const auto& hosts = m_config.hosts;
    if (hosts.isEmpty())
        return QString();
    if (currentHostIndex < 0 || currentHostIndex >= hosts.size())
        currentHostIndex = 0;
    return hosts.at(currentHostIndex).url;
}

QString MusicServerApi::currentSectionId() const
{
    switch (serverType()) {
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
    case MusicServerType::plex:
        return m_config.selectedSectionKey.value_or(QStringLiteral("default"));
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
    case MusicServerType::audioStation:
        break;
    }
    return QStringLiteral("default");
}

bool MusicServerApi::serverAtLeast0560() const
{
    if (!m_config.info || !m_config.info->serverVersion)
        return false;
    static const QRegularExpression pattern(QStringLiteral("(\\d+\\.\\d+\\.\\d+)"));
    const QRegularExpressionMatch match = pattern.match(*m_config.info->serverVersion);
    if (!match.hasMatch())
        return false;
    return semanticVersionCompare(match.captured(1), QStringLiteral("0.56.0")) >= 0;
}

std::optional<PlayingSessionChangedReason> MusicServerApi::playbackChangeReason(const QString& itemId,
                                                                                bool isPlaying,
                                                                                std::chrono::milliseconds position,
                                                                                bool submission, double speed) const
{
    using Reason = PlayingSessionChangedReason;
    if (submission && lastSession)
        return Reason::report;
    if (!lastSession || lastSession->itemId != itemId)
        return Reason::trackChange;
    if (lastSession->isPlaying != isPlaying)
        return isPlaying ? Reason::unpause : Reason::pause;
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    const auto wholeNow = duration_cast<seconds>(position).count();
    const auto wholeLast = duration_cast<seconds>(lastSession->position).count();
    if (std::abs(wholeNow - wholeLast) > 5)
        return Reason::timeUpdate;
    if (speed != lastSession->speed)
        return Reason::playbackRateChange;
    return std::nullopt;
}

std::optional<PlayingSessionChangedReason> MusicServerApi::scrobbleChangeReason(const QString& itemId, bool isPlaying,
                                                                                bool submission) const
{
    using Reason = PlayingSessionChangedReason;
    if (submission)
        return Reason::report;
    if (!lastSession || lastSession->itemId != itemId)
        return Reason::trackChange;
    if (isPlaying && !lastSession->isPlaying)
        return Reason::unpause;
    return std::nullopt;
}

} // namespace vantelo
