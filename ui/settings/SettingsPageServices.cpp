/*
 * Gathers the application parts that settings pages use, some given at construction and the rest
 * through setters, and relays TV mode and the row-icon switch as signals. The parts are not
 * deleted here, so whatever is held by reference or raw pointer has to outlive its use through
 * this object. Callables stand in where the answer may differ from call to call, and they are
 * tested for emptiness before being invoked.
 */
#include "ui/settings/SettingsPageServices.h"

#include "core/shell/TvMode.h"
#include "playback/player/PlayerController.h"
#include "server/http/CustomApiExchange.h"
#include "server/quote/ListEndQuote.h"
#include "store/cache/AudioCacheTrim.h"

namespace vantelo {

SettingsPageServices::SettingsPageServices(SettingsSections& settings, AppRouter& router, AppEventBus& bus,
                                           TvMode& tvMode, const ServerRegistry& servers,
                                           std::function<SleepTimer*()> sleepTimer, QObject* parent)
    : QObject(parent), m_settings(settings), m_router(router), m_bus(bus), m_tvMode(&tvMode), m_servers(servers),
      m_sleepTimer(std::move(sleepTimer))
{
    connect(&tvMode, &TvMode::changed, this, &SettingsPageServices::tvModeChanged);
    // The theme section has to be loaded before this object is built for the listener to be
    // attached; otherwise m_iconListener stays empty and the destructor has nothing to remove.
    if (m_settings.theme.isLoaded())
        m_iconListener =
            m_settings.theme.get().showSettingIcon.listen([this](const bool&) { emit showIconsChanged(); });
}

// The listener captures `this`, so it must be removed here or a later icon change would call into
// a destroyed object.
SettingsPageServices::~SettingsPageServices()
{
    if (m_iconListener && m_settings.theme.isLoaded())
        m_settings.theme.get().showSettingIcon.unlisten(*m_iconListener);
}

bool SettingsPageServices::showIcons() const
{
    return m_settings.theme.isLoaded() && m_settings.theme.read().showSettingIcon.value();
}

// m_tvMode is a QPointer and turns null when its object is destroyed, after which this answers
// false.
bool SettingsPageServices::tvMode() const { return m_tvMode && m_tvMode->active(); }

PlayerController* SettingsPageServices::player() const { return m_player; }

void SettingsPageServices::setPlayer(PlayerController* player) { m_player = player; }

void SettingsPageServices::setAudioOutput(MpvEngine* engine, std::function<PlayerBackend*()> currentBackend)
{
    m_engine = engine;
    m_currentBackend = std::move(currentBackend);
}

MpvEngine* SettingsPageServices::mediaEngine() const { return m_engine; }

void SettingsPageServices::setCustomApiParts(SecretStore* secrets, LyricsTranslators* translators,
                                             CapturedCustomApiExchange* lastExchange)
{
    m_secrets = secrets;
    m_translators = translators;
    m_lastExchange = lastExchange;
}

CapturedCustomApiExchange* SettingsPageServices::lastExchange() const { return m_lastExchange; }

QuoteNotifier* SettingsPageServices::quote() const { return m_quote; }

void SettingsPageServices::setQuoteParts(NativeHttpClientHolder* outsideHttp, QuoteNotifier* quote)
{
    m_outsideHttp = outsideHttp;
    m_quote = quote;
}

// Writes the same m_database as setDatabase(), so the later of the two calls wins, even when it
// passes null.
void SettingsPageServices::setStorage(AudioCacheTrim* trim, LibraryDatabase* database,
                                      std::function<std::optional<QString>()> playingRowKey)
{
    m_audioCacheTrim = trim;
    m_database = database;
    m_playingRowKey = std::move(playingRowKey);
}

AudioCacheTrim* SettingsPageServices::audioCacheTrim() const { return m_audioCacheTrim; }

// An unset callable and one that finds nothing playing both give nullopt, so callers need a single
// test.
std::optional<QString> SettingsPageServices::playingRowKey() const
{
    return m_playingRowKey ? m_playingRowKey() : std::nullopt;
}

} // namespace vantelo
