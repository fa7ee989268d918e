/*
 * Checks that the slide-up switch starts from the gesture section, and that an event changes the
 * section, the stored JSON and the published state together.
 */
#include "core/settings/GestureSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/MusicBarBloc.h"

#include "tests/core/settings/SettingsFixture.h"

using namespace vantelo;

namespace {
class MusicBarBlocTest : public test::SettingsFixture {};
} // namespace

TEST_F(MusicBarBlocTest, StartsFromTheInMemorySwitchAndSavesTheSectionBeforePublishing)
{
    sections.gesture.set(GestureSettings{});
    MusicBarBloc bloc(sections);
    EXPECT_EQ(bloc.state(), MusicBarState(MusicBarInitial{true}));

    // Filled in by the listener, so it tells what the store held at the moment of publishing.
    // Reading the store after add() could not show that the save came first.
    bool savedBeforeState = false;
    bloc.listen(&bloc, [&](const MusicBarState&) {
        savedBeforeState = storedJson("gesture_settings")["enableMusicBarSlideUpGesture"] == false;
    });
    bloc.add(SetMusicBarSlideUpEvent{false});

    EXPECT_EQ(bloc.state(), MusicBarState(MusicBarConfigChanged{false}));
    EXPECT_FALSE(bloc.slideUpEnabled());
    EXPECT_TRUE(savedBeforeState);
    EXPECT_FALSE(sections.gesture.get().enableMusicBarSlideUpGesture);
    // Its events go to the log at trace level, below every threshold of the file.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("MusicBarBloc: ")), QStringList());
}
