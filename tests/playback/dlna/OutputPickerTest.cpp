/*
 * Tests how the list of playback outputs is built and how a device search reports its progress. A
 * fake renderer from the harness answers the search, the player back ends turn it into choices,
 * and the picker offers those choices next to a flag that tells whether a search is running. The
 * picker is built on a PlayerController, so each picker test sets that up first.
 */
#include "playback/dlna/OutputPicker.h"
#include "core/settings/SettingsSections.h"
#include "tests/playback/dlna/DlnaHarness.h"

namespace vantelo {
namespace {

using namespace std::chrono_literals;

class OutputPickerTest : public test::DlnaPlayerTest {};

// A back end whose device search fails.
class FailingSearch : public test::ScriptedPlayerBackend {
public:
    using ScriptedPlayerBackend::ScriptedPlayerBackend;
    QCoro::Task<QList<OutputDevice>> searchDevices() override
    {
        throw std::runtime_error("no permission for the local network");
        // Never reached, but co_return makes this function a coroutine: the exception is kept in
        // the task and surfaces where the search is awaited, not at the call.
        co_return {};
    }
};

TEST_F(OutputPickerTest, BeforeAnySearchOnlyThisComputerIsListed)
{
    startPlayers({{QStringLiteral("first"), 20}});
    const QList<OutputChoice> choices = allOutputChoices(*controller);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices.first(), currentDeviceSourceName());
    EXPECT_EQ(choices.first().id, QStringLiteral("local"));
    EXPECT_EQ(choices.first().connectingState, ConnectingState::disconnected);
}

TEST_F(OutputPickerTest, ASearchShowsItsProgressRunsOnceAndListsTheRenderersAfterThisComputer)
{
    startPlayers({{QStringLiteral("first"), 20}});
    OutputPickerController picker(*controller);
    QList<bool> seen;
    // The flag is read at each emission, so the list shows the order of its changes.
    QObject::connect(&picker, &OutputPickerController::changed, [&] { seen << picker.searching(); });
    int shown = 0;
    picker.openOutputPicker([&] { ++shown; });
    EXPECT_EQ(shown, 1) << "the dialog opens at once";
    EXPECT_TRUE(picker.searching());
    // The notifier is a parameter because parameters live in the coroutine frame; a capture would
    // live in this temporary lambda and dangle after the statement.
    test::RunningTask<bool> second([](DeviceSearchNotifier& notifier) -> QCoro::Task<bool> {
        co_await searchOutputDevices(notifier);
        co_return true;
    }(picker));
    EXPECT_TRUE(second.done()) << "a second search while one runs returns at once";
    ASSERT_TRUE(finishSearch([&] { return !picker.searching(); }));
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    // One request shows that the second call joined in without starting a search of its own.
    EXPECT_EQ(renderer->descriptionRequests(), 1);

    const QList<OutputChoice> choices = picker.choices();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].playerType, PlayerType::local);
    EXPECT_EQ(choices[1].playerType, PlayerType::dlna);
    EXPECT_EQ(choices[1].name, QStringLiteral("Living Room"));
    EXPECT_EQ(choices[1].connectingState, ConnectingState::disconnected);

    test::awaitTask(controller->switchPlayerBackend(choices[1]));
    EXPECT_EQ(controller->currentPlayerType(), PlayerType::dlna);
    EXPECT_EQ(picker.choices()[1].connectingState, ConnectingState::connected);
    EXPECT_EQ(picker.choices()[0].connectingState, ConnectingState::disconnected);
}

TEST_F(OutputPickerTest, AFailingSearchStillEndsTheProgress)
{
    controller = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState,
                                                        sections);
    FailingSearch failing(PlayerType::local);
    controller->registerBackend(&failing);
    OutputPickerController picker(*controller);
    test::awaitTask(picker.searchOutputChoices());
    EXPECT_FALSE(picker.searching());
    // The controller holds a pointer to a local back end and is itself a fixture member, so it has
    // to go before that back end does.
    controller.reset();
}

} // namespace
} // namespace vantelo
