/*
 * Tests the pager whose outer pages act as volume buttons. A page change goes to the volume bloc
 * as a step at once, and 300 ms later on the fake clock the model signals that the pager should
 * return to its resting page. The bloc is built on the real controller with scripted back ends,
 * and its events must be drained before the volume is read.
 */
#include "playback/volume/VolumeBloc.h"
#include "core/settings/SettingsSections.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/VolumePagerModel.h"
#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"

namespace vantelo {
namespace {

using namespace std::chrono_literals;

class VolumePagerTest : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    VolumePagerTest() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        init();
        volume = std::make_unique<VolumeBloc>(controller, playerEvents, controller.settings());
        // A known start in the middle of the range leaves room for steps both ways.
        volume->add(ChangePlayerVolumeEvent{0.5, std::nullopt});
        test::drainEvents();
    }
    void TearDown() override
    {
        // The bloc was built on the controller and its events, so it goes before they are torn
        // down.
        volume.reset();
        ScriptedPlaybackFixture::TearDown();
    }
    std::unique_ptr<VolumeBloc> volume;
};

TEST_F(VolumePagerTest, EdgePagesStepTheVolumeAndTheRestingPageReturnsLater)
{
    VolumePagerModel pager;
    pager.setVolume(volume.get());
    int returns = 0;
    QObject::connect(&pager, &VolumePagerModel::returnToRest, [&] { ++returns; });
    // Page 0 takes 0.1 off, page 2 adds 0.1 and page 1 changes nothing: 0.5 becomes 0.4, stays
    // 0.4, then rises to 0.5 and 0.6. Landing on page 1 still brings a return signal.
    const std::pair<int, double> cases[] = {{0, 0.4}, {1, 0.4}, {2, 0.5}, {2, 0.6}};
    int expectedReturns = 0;
    for (const auto& [page, after] : cases) {
        SCOPED_TRACE(page);
        pager.pageChanged(page);
        test::drainEvents();
        EXPECT_NEAR(volume->fields().localVolume, after, 1e-9);
        clock->advance(299ms);
        test::drainEvents();
        EXPECT_EQ(returns, expectedReturns) << "not before 300 ms";
        clock->advance(1ms);
        test::drainEvents();
        EXPECT_EQ(returns, ++expectedReturns);
    }
}

TEST_F(VolumePagerTest, APagerGoneDuringTheWaitIsNotSentBack)
{
    auto pager = std::make_unique<VolumePagerModel>();
    pager->setVolume(volume.get());
    int returns = 0;
    QObject::connect(pager.get(), &VolumePagerModel::returnToRest, [&] { ++returns; });
    pager->pageChanged(2);
    test::drainEvents();
    pager.reset();
    clock->advance(1s);
    test::drainEvents();
    EXPECT_EQ(returns, 0);
    // The step was applied before the pager was destroyed, so 0.5 has become 0.6. Only the pending
    // return is dropped.
    EXPECT_NEAR(volume->fields().localVolume, 0.6, 1e-9);
}

} // namespace
} // namespace vantelo
