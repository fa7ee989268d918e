#include "core/time/Delay.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/LyricViewModel.h"
#include "ui/shell/playing/NowPlayingSongNotifier.h"

#include "EventLoop.h"


namespace vantelo::test {
namespace {

using LookupResult = std::pair<LyricsSource, QList<LyricsInfo>>;

class LyricsTabSourceTest : public ScriptedPlaybackFixture {};

// Lyrics looked up for a song without its own arrive after the song was
// announced. The lyrics tab reads the page shell's notifier, the bar reads
// the queue: both must show the found lyrics, also in a tab opened later.
TEST_F(LyricsTabSourceTest, LyricsFoundAfterTheSongStartedReachTheLyricsTab)
{
    init();
    // The lookup answers once the test moves the clock on.
    controller.setLyricsLookup([](QueueSong) -> QCoro::Task<LookupResult> {
        co_await delayFor(std::chrono::seconds(1));
        co_return LookupResult{LyricsSource::server,
                               {LyricsInfo{{}, {}, QStringLiteral("1"), QStringLiteral("Server API"),
                                           QStringLiteral("[00:01.00]found\n[00:03.00]again")}}};
    });
    NowPlayingSongNotifier shell;
    shell.attach(playerEvents, controller.currentSong(), appBus);

    play(storeSongs({"bare"}));
    ASSERT_TRUE(waitUntil([&] { return shell.hasSong(); }));
    EXPECT_EQ(shell.title(), QStringLiteral("BARE"));
    EXPECT_EQ(shell.currentLyric(), QString());

    clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return controller.currentSong()->lyricPair.has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !shell.currentLyric().isEmpty(); }));
    ASSERT_EQ(shell.currentLyric(), controller.currentSong()->lyricPair->main);
    EXPECT_EQ(shell.currentLyric(), QStringLiteral("[00:01.000]found\n[00:03.000]again"));

    LyricViewModel reopened;
    reopened.setPair(shell.currentLyric(), shell.currentLyricTranslation());
    EXPECT_FALSE(reopened.empty());
    EXPECT_EQ(reopened.rowCount(), 2);
}

} // namespace
} // namespace vantelo::test
