/*
 * Checks the rules that turn settings into playback decisions: stream quality, cached file paths,
 * volume and speed steps, queue order, rewinding, the download folder and the background picture.
 * Rules with several inputs run through tables whose rows fix which input wins, while rules that
 * save are followed by a look at the stored JSON, the log or the toasts. One fixture supplies
 * default sections; a second adds a registry with a fake server API, so that quality and stream
 * addresses can be tested from a configured server down to the final string.
 */
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/CustomBackground.h"
#include "core/settings/DownloadLocation.h"
#include "core/settings/NextQueueIndex.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlaybackSpeed.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/Rewind.h"
#include "core/settings/VolumeStep.h"
#include "core/text/ToastCenter.h"
#include "model/records/Song.h"
#include "server/clients/ServerApiFactory.h"
#include "server/clients/ServerQueries.h"
#include "server/registry/ServerRegistry.h"
#include "server/streams/StreamQuality.h"

#include "EventLoop.h"
#include "FakeServerApi.h"
#include "SettingsFixture.h"

#include <QFile>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Starts each test from default player, other and transform settings, so an expected value depends
// only on those defaults and on what the test itself changes.
class SettingsRulesTest : public test::SettingsFixture {
protected:
    SettingsRulesTest()
    {
        sections.player.set(PlayerSettings{});
        sections.other.set(OtherSettings{});
        sections.transform.set(TransformSettings{});
    }
    // The toast centre is one shared instance that outlives the fixture. A toast left behind would
    // add to the exact count that the download location test expects.
    ~SettingsRulesTest() override
    {
        ToastCenter::instance().clear();
    }

    // Creates an empty file and returns its path, so a call can initialise a constant. The parent
    // folders come first because QFile does not create them when it opens a file. The file closes
    // when the local object goes out of scope.
    QString touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
};

// Song lengths are passed in microseconds and need 64 bits: 45 * kMinute is 2,700,000,000, more
// than a signed 32-bit integer holds.
constexpr qint64 kMinute = 60'000'000; // microseconds

} // namespace

TEST(StreamQuality, DlnaCompatibleThenAddressThenNetwork)
{
    // The mobile and Wi-Fi qualities differ, so a result of low or higher shows which of the two
    // was picked.
    TransformSettings s;
    s.ngOnlineAudioQuality = AudioQuality::low;
    s.wifiOnlineAudioQuality = AudioQuality::higher;
    struct Case {
        bool dlnaCompatible;
        StreamQualityFacts facts;
        AudioQuality expected;
    };
    // The facts are, in order, whether a DLNA player is used, the quality set for the address, and
    // whether the network is mobile. High needs both the compatible mode and a DLNA player, and
    // then beats the other two facts. Either one alone falls through to the address quality, which
    // beats the network: origin is expected on mobile although the mobile setting is low.
    const Case cases[] = {
        {true, {true, AudioQuality::origin, true}, AudioQuality::high},
        {true, {false, std::nullopt, false}, AudioQuality::higher},
        {false, {true, std::nullopt, false}, AudioQuality::higher},
        {false, {false, AudioQuality::origin, true}, AudioQuality::origin},
        {false, {false, std::nullopt, true}, AudioQuality::low},
        {false, {false, std::nullopt, false}, AudioQuality::higher},
    };
    for (const Case& c : cases) {
        s.dlnaCompatibleMode = c.dlnaCompatible;
        EXPECT_EQ(streamQualityFor(s, c.facts), c.expected)
            << c.dlnaCompatible << c.facts.dlnaPlayer << c.facts.mobileNetwork;
    }
}

TEST_F(SettingsRulesTest, CachedSongPath)
{
    const QString music = dirs.root() + QStringLiteral("/music");
    const QString cache = dirs.root() + QStringLiteral("/cache/songs");
    // Only these three files exist. The other paths named in the table are absent on purpose, to
    // reach the later choices.
    touch(music + QStringLiteral("/Artist/a.flac"));
    touch(cache + QStringLiteral("/s2.flac"));
    touch(cache + QStringLiteral("/s3.aac"));
    struct Case {
        const char* name;
        QString id, suffix;
        std::optional<QString> download;
        AudioFormat format;
        AudioQuality quality;
        QString expected;
    };
    // A download counts only if its file is still there, so s2 falls back to the cache. An
    // existing cached file comes next, under either suffix: s2.flac is found although the format
    // is mp3, and s3.aac although the song is flac. With nothing on disk the result is the name a
    // new copy would have: s5.flac for origin quality, s5.aac once a transcoding quality is
    // chosen. A returned path therefore need not exist.
    const Case cases[] = {
        {"downloaded file", QStringLiteral("s1"), QStringLiteral("flac"), QStringLiteral("Artist/a.flac"),
         AudioFormat::mp3, AudioQuality::standard, music + QStringLiteral("/Artist/a.flac")},
        {"download gone, cached", QStringLiteral("s2"), QStringLiteral("flac"), QStringLiteral("Artist/gone.flac"),
         AudioFormat::mp3, AudioQuality::standard, cache + QStringLiteral("/s2.flac")},
        {"transcoded copy", QStringLiteral("s3"), QStringLiteral("flac"), std::nullopt, AudioFormat::aac,
         AudioQuality::standard, cache + QStringLiteral("/s3.aac")},
        {"same suffix as format", QStringLiteral("s4"), QStringLiteral("mp3"), std::nullopt, AudioFormat::mp3,
         AudioQuality::standard, cache + QStringLiteral("/s4.mp3")},
        {"nothing cached, origin", QStringLiteral("s5"), QStringLiteral("flac"), std::nullopt, AudioFormat::aac,
         AudioQuality::origin, cache + QStringLiteral("/s5.flac")},
        {"nothing cached, standard", QStringLiteral("s5"), QStringLiteral("flac"), std::nullopt, AudioFormat::aac,
         AudioQuality::standard, cache + QStringLiteral("/s5.aac")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cachedSongPath({RowKey(c.id), c.suffix, c.download, music, cache, c.format, c.quality}), c.expected)
            << c.name;
    }
}

TEST_F(SettingsRulesTest, VolumeSteps)
{
    struct Case {
        double volume;
        bool up;
        double expected;
    };
    // One step is 0.1 and the result stays within 0 and 1: 0.95 up would be 1.05 and becomes 1.0,
    // 0.05 down would be -0.05 and becomes 0.0.
    const Case cases[] = {{0.95, true, 1.0}, {0.05, false, 0.0}, {0.0, false, 0.0}, {1.0, true, 1.0},
                          {0.9, true, 1.0},  {0.1, false, 0.0},  {0.5, true, 0.6},  {0.5, false, 0.4}};
    // This comparison forgives a few units in the last place, which decimal steps such as 0.1 need
    // in binary floating point.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(stepVolume(c.volume, c.up), c.expected) << c.volume << (c.up ? " up" : " down");
    // Exact ends after snapping.
    EXPECT_EQ(stepVolume(0.9, true), 1.0);
    EXPECT_EQ(stepVolume(0.1, false), 0.0);

    // An explicit volume wins over the current 0.8. Without one, a direction steps from the
    // current volume, giving 0.9 for up. With neither there is no new volume to apply.
    EXPECT_EQ(volumeAfterChange(0.3, std::nullopt, 0.8), 0.3);
    EXPECT_DOUBLE_EQ(*volumeAfterChange(std::nullopt, true, 0.8), 0.9);
    EXPECT_EQ(volumeAfterChange(std::nullopt, std::nullopt, 0.8), std::nullopt);

    // The flag selects the field: false writes dlnaVolume, true writes localVolume. Both are read
    // only after the second save, which shows that storing one keeps the other.
    storeVolume(sections.player, false, 0.25);
    storeVolume(sections.player, true, 0.75);
    EXPECT_EQ(storedJson("player_settings")["dlnaVolume"], 0.25);
    EXPECT_EQ(storedJson("player_settings")["localVolume"], 0.75);
}

TEST(NextQueueIndex, ModesEndsAndManualSkips)
{
    struct Case {
        int size;
        std::optional<int> current;
        PlayMode mode;
        bool loop, manual;
        std::optional<int> expected;
    };
    // The columns are size, current index, mode, loop, manual and expected index. An empty queue
    // has no next song, and a queue without a current song starts at 0. Mode one repeats the index
    // only when a song ends by itself; a manual skip moves on and wraps, so index 2 of 3 leads to
    // 0.
    const Case cases[] = {
        {0, std::nullopt, PlayMode::all, false, false, std::nullopt},
        {3, std::nullopt, PlayMode::all, false, false, 0},
        {3, 1, PlayMode::all, false, false, 2},
        {3, 2, PlayMode::all, false, false, std::nullopt}, // last song finished: stop
        {3, 2, PlayMode::all, false, true, 0},             // manual skip on the last: first
        {3, 2, PlayMode::shuffle, true, false, 0},         // loop
        {3, 1, PlayMode::one, false, false, 1},            // repeat by itself
        {3, 1, PlayMode::one, false, true, 2},             // manual skip moves on
        {3, 2, PlayMode::one, false, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextQueueIndex(c.size, c.current, c.mode, c.loop, c.manual), c.expected)
            << c.size << " " << c.current.value_or(-1) << " " << int(c.mode) << c.loop << c.manual;
    }
}

TEST_F(SettingsRulesTest, LongAudioSpeed)
{
    // The limit is given in minutes and is inclusive: 420,000,000 microseconds is long for a limit
    // of 7, one microsecond less is not.
    EXPECT_FALSE(isLongAudio(7 * kMinute - 1, 7));
    EXPECT_TRUE(isLongAudio(7 * kMinute, 7));

    // 1.5 chosen during a 45-minute song with the long-audio speed remembered.
    sections.other.get().rememberLongAudioSpeed = true;
    // The normal speed lives in the caller's variable, which storePlaybackSpeed changes in place;
    // the long-audio speed lives in the player section.
    double normal = 1.0;
    storePlaybackSpeed(sections, 1.5, 45 * kMinute, normal);
    EXPECT_EQ(sections.player.get().longAudioSpeed, 1.5);
    EXPECT_EQ(normal, 1.0);
    EXPECT_EQ(storedJson("player_settings")["longAudioSpeed"], 1.5);
    // A short song changes the normal speed only.
    storePlaybackSpeed(sections, 1.25, 3 * kMinute, normal);
    EXPECT_EQ(normal, 1.25);
    EXPECT_EQ(sections.player.get().longAudioSpeed, 1.5);
    // Not remembered: long audio uses the normal speed too.
    sections.other.get().rememberLongAudioSpeed = false;
    storePlaybackSpeed(sections, 2.0, 45 * kMinute, normal);
    EXPECT_EQ(normal, 2.0);
    EXPECT_EQ(sections.player.get().longAudioSpeed, 1.5);

    // The automatic choice needs the remembered long-audio speed again. The section still holds
    // 1.5 from the first call, and the table passes 2.0 as the normal speed.
    sections.other.get().rememberLongAudioSpeed = true;
    struct Case {
        qint64 duration;
        double current;
        std::optional<double> expected;
    };
    // A result is given only when the speed has to change. The long song at 1.0 goes to 1.5 and
    // the short one at 1.5 goes back to 2.0. A length of 999 microseconds gives nothing, even
    // though 1.0 differs from the normal 2.0.
    const Case cases[] = {
        {999, 1.0, std::nullopt},          // under a millisecond
        {45 * kMinute, 1.5, std::nullopt}, // already there
        {45 * kMinute, 1.0, 1.5},
        {3 * kMinute, 1.5, 2.0},
        {3 * kMinute, 2.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoAdjustedSpeed(sections, c.duration, 2.0, c.current), c.expected) << c.duration << " " << c.current;
    // Only the two rows that change the speed write a log line, and a whole number keeps one
    // decimal, as in 2.0.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("自动调整播放速度：")),
              (QStringList{QStringLiteral("自动调整播放速度：1.5"), QStringLiteral("自动调整播放速度：2.0")}));
}

TEST_F(SettingsRulesTest, DownloadLocation)
{
    // Nothing has been chosen yet, so the default folder passed in comes back.
    EXPECT_EQ(downloadLocationOnOpen(sections.transform, QStringLiteral("/home/u/Music")),
              QStringLiteral("/home/u/Music"));
    QString askedTitle, askedStart;
    // Empty stands for a dialog closed without a choice; the picker reads it by reference, so
    // setting it later changes the next answer.
    std::optional<QString> answer;
    const FolderPicker picker = [&](const QString& title, const QString& start) -> QCoro::Task<std::optional<QString>> {
        askedTitle = title;
        askedStart = start;
        co_return std::optional<QString>(answer); // a copy: returning the captured value would move it
    };

    // A cancelled choice returns nothing, shows one error toast and leaves the section unsaved.
    EXPECT_EQ(test::awaitTask(changeDownloadLocation(sections.transform, picker, QStringLiteral("/home/u/Music"))),
              std::nullopt);
    EXPECT_EQ(askedTitle, QStringLiteral("Select download location"));
    EXPECT_EQ(askedStart, QStringLiteral("/home/u/Music"));
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::error);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("No download location selected"));
    EXPECT_FALSE(store().contains(QStringLiteral("transform_settings")));

    // With a folder picked, the same call returns it, keeps it in the section, saves it and logs
    // it once.
    answer = QStringLiteral("/data/downloads");
    EXPECT_EQ(test::awaitTask(changeDownloadLocation(sections.transform, picker, QStringLiteral("/home/u/Music"))),
              answer);
    EXPECT_EQ(sections.transform.get().lastDownloadPath, answer);
    EXPECT_EQ(storedJson("transform_settings")["lastDownloadPath"], "/data/downloads");
    EXPECT_EQ(logMessagesContaining(QStringLiteral("新的下载位置：")),
              QStringList{QStringLiteral("新的下载位置：/data/downloads")});
    // The saved folder now takes precedence over the default that is still passed in.
    EXPECT_EQ(downloadLocationOnOpen(sections.transform, QStringLiteral("/home/u/Music")),
              QStringLiteral("/data/downloads"));
}

TEST_F(SettingsRulesTest, CustomBackgroundImage)
{
    const QString bg = touch(dirs.root() + QStringLiteral("/bg.jpg"));
    // The blurred copy sits beside the original, with the whole-number blur level added to the
    // name.
    const QString blurred = touch(dirs.root() + QStringLiteral("/bg_12.jpg"));
    const QString missing = dirs.root() + QStringLiteral("/other.jpg");
    struct Case {
        std::optional<QString> path;
        std::optional<double> blur;
        BackgroundImage expected;
    };
    // An empty expected value is the default BackgroundImage, wanted when no path is set or the
    // needed file is missing. No blur, zero and NaN use the original picture. A level of 12.7 is
    // cut, not rounded, to 12 and finds bg_12.jpg. A level of 5 finds no bg_5.jpg and falls back
    // to the default, not to the unblurred picture.
    const Case cases[] = {
        {std::nullopt, 3.0, {}},
        {bg, std::nullopt, {false, bg}},
        {bg, 0.0, {false, bg}},
        {bg, std::nan(""), {false, bg}},
        {bg, 12.7, {false, blurred}},
        {bg, 5.0, {}}, // no pre-blurred copy
        {missing, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        ThemeSettings theme;
        theme.customBackground = c.path;
        theme.customBackgroundBlur = c.blur;
        EXPECT_EQ(customBackgroundImage(theme), c.expected) << c.path.value_or(QString()).toStdString() << " "
                                                            << c.blur.value_or(-1);
    }
    EXPECT_EQ(customBackgroundBlurLevel(ThemeSettings{}), 0.0);
    EXPECT_EQ(QString::fromLatin1(BackgroundImage::builtInAsset), QStringLiteral("assets/images/background.png"));
}

TEST_F(SettingsRulesTest, RewindNeverGoesBeforeTheStart)
{
    // The default step is 15 seconds: 60 s goes to 45 s, while 9 s would land at -6 s and is held
    // at zero.
    EXPECT_EQ(rewindTarget(sections.other, 9s), 0ms);
    EXPECT_EQ(rewindTarget(sections.other, 60s), 45s);
    sections.other.get().rewindSeconds = 10;
    // With a 10-second step, 10,500 ms leaves 500 ms, so fractions of a second are kept.
    EXPECT_EQ(rewindTarget(sections.other, 10500ms), 500ms);
}

namespace {

// Tells in its stream address what it was asked for.
class StreamRequestEcho : public test::FakeServerApi {
public:
    using FakeServerApi::FakeServerApi;
    // Joins item id, media source, format and quality with bars, and writes a dash when there is
    // no media source. A test can then compare the whole request as one string.
    QString streamUrl(const StreamRequest& r) override
    {
        return QStringLiteral("%1|%2|%3|%4")
            .arg(r.itemId.text(), r.mediaSourceId.value_or(QStringLiteral("-")), enumName(r.format), enumName(r.quality));
    }
};

// Adds one configured server with two addresses, whose API is the echo above, and a network state
// that tests change by publishing.
class CurrentStreamTest : public SettingsRulesTest {
protected:
    CurrentStreamTest()
    {
        // The factory is replaced before the device is attached, so the API built for this server
        // is the echo and no real client.
        registry.apiFactories().set(MusicServerType::navidrome, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<StreamRequestEcho>(config, http);
        });
        NewServerConfigOptions options;
        options.id = QStringLiteral("nav1");
        options.username = QStringLiteral("u");
        // The first address sets no quality of its own and the second sets low, so switching the
        // host index switches between the network rule and the address rule.
        server = newServerConfig({},
                                 {HostInfo{QStringLiteral("http://127.0.0.1:1/"), true, false, std::nullopt},
                                  HostInfo{QStringLiteral("http://127.0.0.1:2/"), true, false, AudioQuality::low}},
                                 MusicServerType::navidrome, options);
        registry.attachClientDevice(newClientDevice(DeviceIdentity{}, {server}, server->id()));
        // Higher, standard and low each come from a different source here, so a result tells which
        // rule decided.
        sections.transform.get().wifiOnlineAudioQuality = AudioQuality::higher;
        sections.transform.get().ngOnlineAudioQuality = AudioQuality::standard;
        sections.transform.get().transcodeFormats = AudioFormat::opus;
    }
    // The bus must be declared before connectivity, which takes it in its initialiser; members are
    // built in this order and destroyed in reverse.
    AppEventBus bus;
    ConnectivityState connectivity{bus};
    ServerRegistry registry;
    ServerConfigPtr server;
};

} // namespace

TEST_F(CurrentStreamTest, QualityFollowsTheAddressInUseAndTheNetwork)
{
    server->api()->currentHostIndex = 0;
    EXPECT_EQ(currentStreamQuality(registry, sections.transform, connectivity, false), AudioQuality::higher);
    // The address is still the first one, so only the network change moves the result from higher
    // to standard.
    connectivity.publish({ConnectivityResult::mobile});
    EXPECT_EQ(currentStreamQuality(registry, sections.transform, connectivity, false), AudioQuality::standard);
    server->api()->currentHostIndex = 1;
    EXPECT_EQ(currentStreamQuality(registry, sections.transform, connectivity, false), AudioQuality::low);
    // The last argument says whether a DLNA player is used. With it the compatible mode forces
    // high; without it the second address still gives low.
    sections.transform.get().dlnaCompatibleMode = true;
    EXPECT_EQ(currentStreamQuality(registry, sections.transform, connectivity, true), AudioQuality::high);
    EXPECT_EQ(currentStreamQuality(registry, sections.transform, connectivity, false), AudioQuality::low);
}

TEST_F(CurrentStreamTest, StreamUrlOfASongOnAConfiguredServer)
{
    Song song;
    song.serverId = QStringLiteral("nav1");
    song.id = QStringLiteral("s-9");
    song.mediaSourceId = QStringLiteral("part-2");
    // No mobile network was published, so the Wi-Fi quality ends the string.
    EXPECT_EQ(streamUrlForSong(registry, sections.transform, connectivity, song, false), QStringLiteral("s-9|part-2|opus|higher"));
    song.serverId = QStringLiteral("elsewhere");
    // No server has this id, so there is no address to build.
    EXPECT_EQ(streamUrlForSong(registry, sections.transform, connectivity, song, false), std::nullopt);
}
