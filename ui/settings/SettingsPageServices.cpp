#include "ui/settings/SettingsPageServices.h"

#include "core/shell/TvMode.h"
#include "store/cache/AudioCacheTrim.h"

namespace vantelo {

SettingsPageServices::SettingsPageServices(SettingsSections& settings, AppRouter& router, AppEventBus& bus,
                                           TvMode& tvMode, const ServerRegistry& servers,
                                           std::function<SleepTimer*()> sleepTimer, QObject* parent)
    : QObject(parent), m_settings(settings), m_router(router), m_bus(bus), m_tvMode(&tvMode), m_servers(servers),
      m_sleepTimer(std::move(sleepTimer))
{
    connect(&tvMode, &TvMode::changed, this, &SettingsPageServices::tvModeChanged);
    if (m_settings.theme.isLoaded())
        m_iconListener =
            m_settings.theme.get().showSettingIcon.listen([this](const bool&) { emit showIconsChanged(); });
}

SettingsPageServices::~SettingsPageServices()
{
    if (m_iconListener && m_settings.theme.isLoaded())
        m_settings.theme.get().showSettingIcon.unlisten(*m_iconListener);
}

bool SettingsPageServices::showIcons() const
{
    return m_settings.theme.isLoaded() && m_settings.theme.read().showSettingIcon.value();
}

bool SettingsPageServices::tvMode() const { return m_tvMode && m_tvMode->active(); }

void SettingsPageServices::setStorage(AudioCacheTrim* trim, LibraryDatabase* database,
                                      std::function<std::optional<QString>()> playingRowKey)
{
    m_audioCacheTrim = trim;
    m_database = database;
    m_playingRowKey = std::move(playingRowKey);
}

AudioCacheTrim* SettingsPageServices::audioCacheTrim() const { return m_audioCacheTrim; }

std::optional<QString> SettingsPageServices::playingRowKey() const
{
    return m_playingRowKey ? m_playingRowKey() : std::nullopt;
}

} // namespace vantelo
