#pragma once

#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "playback/player/PlayerController.h"
#include "store/db/SongQueries.h"
#include "tests/store/support/LibraryFixture.h"

#include "FakeClock.h"
#include "ScriptedPlayerBackend.h"

namespace vantelo::test {

// The controller over two scripted back ends (local, dlna) on the fake clock,
// with a fresh library and settings store. The controller runs with the
// fixture's own settings sections, or with those a derived fixture hands over
// (ones its screens read as well).
class ScriptedPlaybackFixture : public LibraryFixture {
protected:
    ScriptedPlaybackFixture() = default;
    explicit ScriptedPlaybackFixture(SettingsSections& settings) : sections(settings) {}

    void SetUp() override
    {
        LibraryFixture::SetUp();
        settingsStore.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        sections.bindStore(&settingsStore);
        sections.player.set(PlayerSettings{});
        sections.playMode.set(PlayModeSettings{});
        sections.transform.set(TransformSettings{});
        sections.replayGain.set(ReplayGainSettings{});
        OtherSettings other;
        other.autoOpenPlayingPage = false;
        sections.other.set(other);
        controller.registerBackend(&local);
        controller.registerBackend(&dlna);
    }
    void TearDown() override
    {
        // Lets the controller's database reads in flight finish before the library closes.
        settleDatabase();
        settingsStore.close();
    }
    void init()
    {
        awaitTask(controller.initPlayers());
        local.calls.clear();
        dlna.calls.clear();
    }
    // Stored songs as queue songs, in order.
    QList<QueueSong> storeSongs(const QStringList& ids)
    {
        QList<SongEntity> entities;
        for (const QString& id : ids)
            entities.append(song(id, id.toUpper()));
        awaitTask(SongQueries(database).saveSongsWithLocalState(entities));
        QList<QueueSong> songs;
        for (const SongEntity& s : entities)
            songs.append(toQueueSong(s));
        return songs;
    }
    void play(QList<QueueSong> songs, int index = 0, const QString& id = QStringLiteral("q"))
    {
        awaitTask(controller.playQueue(PlayQueue(std::move(songs), index, {}, id, PlayMode::all)));
    }

private:
    SettingsSections m_ownSections;

protected:
    // The player's settings file; the sections (own or handed over) save to it.
    SettingsStore settingsStore;

protected:
    SettingsSections& sections = m_ownSections;
    ScopedFakeClock clock;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController controller{playerEvents, database, appBus, connectivity, sharedUiState, sections};
    ScriptedPlayerBackend local{PlayerType::local};
    ScriptedPlayerBackend dlna{PlayerType::dlna};
};

} // namespace vantelo::test
