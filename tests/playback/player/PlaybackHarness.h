#pragma once

#include <gtest/gtest.h>

#include "core/bus/AppEventBus.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/AudioSession.h"
#include "playback/player/LocalPlayer.h"
#include "playback/player/MediaAddressSource.h"
#include "playback/player/PlayerController.h"
#include "playback/sleep/SleepTimer.h"
#include "store/db/SongQueries.h"
#include "tests/store/support/LibraryFixture.h"

#include "PlaybackSettings.h"

#include <QProcess>
#include <QUrl>
#include <QTemporaryDir>
#include <memory>

namespace vantelo::test {

// Audio files made with sox once per test program.
class SoxAudio {
public:
    static SoxAudio& instance()
    {
        static SoxAudio audio;
        return audio;
    }
    // A sine of `seconds` at 8 kHz mono, 16 bit; `effects` are extra sox arguments.
    QString file(const QString& name, double seconds, const QStringList& effects = {})
    {
        const QString path = m_dir.filePath(name);
        if (QFile::exists(path))
            return path;
        QStringList args{"-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", QString::number(seconds), "sine",
                         "440"};
        args += effects;
        if (QProcess::execute(QStringLiteral("sox"), args) != 0)
            ADD_FAILURE() << "sox could not make " << path.toStdString();
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    // Outside the per-test temporary folders, which go after each test.
    SoxAudio() : m_dir(QStringLiteral("/tmp/vantelo-sox-XXXXXX")) {}
    QTemporaryDir m_dir;
};

// Opens songs from whatever address the test gives, counting the opens.
class ScriptedAddresses : public MediaAddressSource {
public:
    std::function<QString(const QueueSong&)> address;
    int opens = 0;
    int proxyRestarts = 0;
    QCoro::Task<QString> addressFor(QueueSong song) override
    {
        ++opens;
        co_return address(song);
    }
    QCoro::Task<> restartProxy() override
    {
        ++proxyRestarts;
        co_return;
    }
};

// The player system of one test: a real engine, the controller, the local
// back end and its session, over a fresh library database and settings store.
// The player runs with the fixture's own settings sections, or with those a
// derived fixture hands over (ones its screens read as well).
class PlaybackFixture : public LibraryFixture {
protected:
    PlaybackFixture() = default;
    explicit PlaybackFixture(SettingsSections& settings) : sections(settings) {}

    void SetUp() override
    {
        LibraryFixture::SetUp();
        settingsStore.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        sections.bindStore(&settingsStore);
        usePlaybackTestSettings(sections);
        addresses.address = [](const QueueSong& song) {
            return QUrl::fromLocalFile(song.cachedFilePath.value_or(QString())).toString();
        };
    }
    void TearDown() override
    {
        local.reset();
        sleepTimer.reset();
        controller.reset();
        engine.reset();
        settingsStore.close();
    }

    void start(std::vector<std::pair<QString, QString>> engineOptions = {{"ao", "null"}, {"ao-null-untimed", "yes"}})
    {
        engine = std::make_unique<MpvEngine>(engineOptions);
        controller = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState,
                                                        sections);
        sleepTimer = std::make_unique<SleepTimer>(*controller, appBus);
        controller->setSleepTimer(sleepTimer.get());
        local = std::make_unique<LocalPlayer>(*engine, session, *addressSource, appBus, sections,
                                              LocalPlayer::Options{false, sections.player.get().volumeFadeInOut});
        controller->registerBackend(local.get());
        awaitTask(controller->initPlayers());
    }

    // Stored songs with sox files as their cached files.
    QList<QueueSong> storeSongs(const QList<std::pair<QString, double>>& files)
    {
        QList<SongEntity> entities;
        for (const auto& [name, seconds] : files) {
            SongEntity s = song(name, name);
            s.duration = qint64(seconds);
            s.localSong->cachedFilePath = SoxAudio::instance().file(name + QStringLiteral(".wav"), seconds);
            entities.append(s);
        }
        awaitTask(SongQueries(database).saveSongsWithLocalState(entities));
        QList<QueueSong> songs;
        for (const SongEntity& s : entities)
            songs.append(toQueueSong(s));
        return songs;
    }

private:
    SettingsSections m_ownSections;

protected:
    // The player's settings file; the sections (own or handed over) save to it.
    SettingsStore settingsStore;

protected:
    SettingsSections& sections = m_ownSections;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    DesktopAudioSession session;
    ScriptedAddresses addresses;
    MediaAddressSource* addressSource = &addresses; // what start() gives the player
    std::unique_ptr<MpvEngine> engine;
    std::unique_ptr<PlayerController> controller;
    std::unique_ptr<SleepTimer> sleepTimer;
    std::unique_ptr<LocalPlayer> local;
};

} // namespace vantelo::test
