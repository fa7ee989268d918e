#pragma once

#include "core/settings/CustomApiConfig.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"

namespace vantelo {

// Every core settings section, each listed once: record type and member name.
#define VANTELO_CORE_SETTINGS_SECTIONS(X)                                                                    \
    X(TransformSettings, transform)                                                                          \
    X(PlayModeSettings, playMode)                                                                            \
    X(SortTypeSettings, sortType)                                                                            \
    X(PlayerSettings, player)                                                                                \
    X(GestureSettings, gesture)                                                                              \
    X(CustomApiConfig, customApi)                                                                            \
    X(CustomContentSettings, customContent)                                                                  \
    X(ThemeSettings, theme)                                                                                  \
    X(DataFetchSettings, dataFetch)                                                                          \
    X(ReplayGainSettings, replayGain)                                                                        \
    X(WindowFrameSettings, windowFrame)                                                                      \
    X(DesktopSettings, desktop)                                                                              \
    X(OtherSettings, other)                                                                                  \
    X(LyricsSettings, lyrics)                                                                                \
    X(LanguageSettings, language)                                                                            \
    X(NetworkSettings, network)

// The holders of the core settings sections of one run: filled by
// loadAllSettings, then read and changed in place, saved to the store they are
// bound to. The application context owns one and hands it out; tests build
// their own.
class SettingsSections {
public:
    // Unbound: loads give defaults and saves do nothing.
    SettingsSections() = default;
    explicit SettingsSections(SettingsStore& store) { bindStore(&store); }

    void bindStore(SettingsStore* store)
    {
        m_store = store;
#define VANTELO_SETTINGS_SECTION_BIND(Record, name) name.bindStore(store);
        VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_SETTINGS_SECTION_BIND)
#undef VANTELO_SETTINGS_SECTION_BIND
    }
    SettingsStore* store() const { return m_store; }

#define VANTELO_SETTINGS_SECTION_MEMBER(Record, name) SectionHolder<Record> name;
    VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_SETTINGS_SECTION_MEMBER)
#undef VANTELO_SETTINGS_SECTION_MEMBER

    // The holder of `Record`'s section.
    template<typename Record>
    SectionHolder<Record>& holder();

private:
    SettingsStore* m_store = nullptr;
};

#define VANTELO_SETTINGS_SECTION_LOOKUP(Record, name)                                                        \
    template<>                                                                                               \
    inline SectionHolder<Record>& SettingsSections::holder<Record>()                                         \
    {                                                                                                        \
        return name;                                                                                         \
    }
VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_SETTINGS_SECTION_LOOKUP)
#undef VANTELO_SETTINGS_SECTION_LOOKUP

// Saves the holder's record under its section key (a save counts as a change,
// see SectionHolder::revision). Not for the custom API section, whose secrets
// go to the secret store: saveCustomApiSettings.
template<SettingsRecord Record>
bool saveSection(SectionHolder<Record>& holder)
{
    const Record& record = holder.get();
    return holder.store() && holder.store()->saveSection(record);
}

// Writes the custom API section without its secrets and hands the secrets to
// the secret store.
bool saveCustomApiSettings(SectionHolder<CustomApiConfig>& holder, SecretStore& secrets);
// Reads the custom API section at start-up and completes it from the secret
// store; a stored section that still holds its secrets has them moved to the
// secret store and is saved again without them.
QCoro::Task<> loadCustomApiSettings(SectionHolder<CustomApiConfig>& holder, SecretStore& secrets);
// The same in two parts: the section as the settings file holds it (start-up,
// before the first frame), then its completion from the secret store.
void loadCustomApiRecord(SectionHolder<CustomApiConfig>& holder);
QCoro::Task<> loadCustomApiSecrets(SectionHolder<CustomApiConfig>& holder, SecretStore& secrets);

} // namespace vantelo
