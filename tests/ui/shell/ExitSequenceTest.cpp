/*
 * Runs the exit sequence with recorded steps on a fake clock, so the pause before quitting is
 * tested without real waiting. The player and session steps are small coroutines that note their
 * name; save and quit also note the time. Because exitApp suspends during the pause, each test
 * keeps its task, advances the clock and lets the event loop run before looking at the recorder.
 */
#include "ui/shell/ExitSequence.h"

#include "core/text/ToastCenter.h"
#include "ui/widgets/panel/PanelController.h"

#include "FakeClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

struct Recorder {
    std::vector<std::string> steps;
    // -1 marks a step that has not run; the first test relies on it to show that nothing has quit
    // after 1299 ms.
    std::chrono::milliseconds saveAt{-1};
    std::chrono::milliseconds quitAt{-1};
};

// The name is taken by value so that the coroutine frame owns its copy; the recorder is a
// reference and must outlive the task.
QCoro::Task<> succeeding(Recorder& recorder, std::string name)
{
    recorder.steps.push_back(name);
    co_return;
}

QCoro::Task<> failing(Recorder& recorder, std::string name)
{
    recorder.steps.push_back(name);
    throw std::runtime_error("renderer gone");
    // Not reached, but it makes this function a coroutine. The exception is thus kept in the task
    // and thrown where the task is awaited, not out of the call that creates it.
    co_return;
}

class ExitSequenceTest : public ::testing::Test {
protected:
    ExitSequenceTest() { ToastCenter::instance().clear(); }
    ~ExitSequenceTest() override { ToastCenter::instance().clear(); }

    ExitSteps stepsWith(bool playerFails)
    {
        return ExitSteps{
            [this, playerFails] { return playerFails ? failing(recorder, "player") : succeeding(recorder, "player"); },
            [this] { return succeeding(recorder, "session"); },
            [this] {
                recorder.steps.push_back("save");
                recorder.saveAt = clock->monotonic();
            },
            [this] {
                recorder.steps.push_back("quit");
                recorder.quitAt = clock->monotonic();
            },
        };
    }

    test::ScopedFakeClock clock;
    PanelController panels;
    Recorder recorder;
};

} // namespace

TEST_F(ExitSequenceTest, StopsThenSavesAndQuitsNoEarlierThan1300MsAfterTheSave)
{
    QCoro::Task<> exit = exitApp(panels, stepsWith(false));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ToastCenter::instance().loadingVisible());
    EXPECT_EQ(ToastCenter::instance().loadingMessage(), "Exiting app...");
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"player", "session", "save"}));
    clock->advance(1299ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.quitAt.count(), -1);
    clock->advance(1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.steps.back(), "quit");
    EXPECT_GE(recorder.quitAt - recorder.saveAt, 1300ms);
}

TEST_F(ExitSequenceTest, AFailedStopStillSavesAndQuits)
{
    QCoro::Task<> exit = exitApp(panels, stepsWith(true));
    QCoreApplication::processEvents();
    clock->advance(1300ms);
    QCoreApplication::processEvents();
    // The failing step records "player" before it throws, so the list is the same as for a clean
    // exit.
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"player", "session", "save", "quit"}));
}
