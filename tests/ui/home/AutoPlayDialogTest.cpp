/*
 * Drives the auto-play countdown on a fake clock, first as a bare dialog whose closed(bool) signal
 * is spied on, then as the question asked through the shell's panel. Each test moves time itself
 * with tick and then reads the drawn number or the answer. In the dialog tests show comes first,
 * because it loads the page and makes the spy that the later checks read.
 */
#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"
#include "RunningTask.h"
#include "ui/home/AutoPlayQuestion.h"
#include "ui/root/PageShell.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class AutoPlayDialogTest : public ::testing::Test {
protected:
    void show()
    {
        ASSERT_TRUE(screen.load(QStringLiteral("ui/home/AutoPlayDialog.qml"))) << screen.errors().toStdString();
        // The spy needs the dialog's root object, so it can be made only once the load has
        // succeeded.
        closed = std::make_unique<QSignalSpy>(screen.root(), SIGNAL(closed(bool)));
    }
    // value(0) gives an empty string when no count is drawn, so a missing text fails a comparison
    // instead of reading past the list.
    QString count() const { return screen.texts(QStringLiteral("autoPlayCount")).value(0); }
    void tick(std::chrono::milliseconds step)
    {
        clock->advance(step);
        test::drainEvents();
    }

    // Declared before the screen, so the fake clock is in place while the screen is built and
    // until it is destroyed.
    test::ScopedFakeClock clock;
    test::QmlScreen screen{QSize(600, 400)};
    std::unique_ptr<QSignalSpy> closed;
};

TEST_F(AutoPlayDialogTest, CountsDownAndPlaysAfterThreeTicks)
{
    show();
    // The first entry is read before any tick, so three ticks give four entries. The third tick
    // closes the dialog, and the last number stays 1.
    QStringList shown{count()};
    for (int second = 0; second < 3; ++second) {
        tick(1s);
        shown << count();
    }
    EXPECT_EQ(shown, (QStringList{"3", "2", "1", "1"})) << "0 is never drawn";
    ASSERT_EQ(closed->size(), 1);
    EXPECT_TRUE(closed->at(0).at(0).toBool());
    tick(5s);
    EXPECT_EQ(closed->size(), 1);
}

TEST_F(AutoPlayDialogTest, CancelInTheFirstSecondStopsTheCount)
{
    show();
    // Half a second is less than one step of the count, so the number is still 3 when cancel is
    // pressed and must stay 3 afterwards.
    tick(500ms);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("autoPlayCancel"))));
    ASSERT_EQ(closed->size(), 1);
    EXPECT_FALSE(closed->at(0).at(0).toBool());
    tick(5s);
    EXPECT_EQ(count(), QStringLiteral("3"));
    EXPECT_EQ(closed->size(), 1);
}

// The question asked after the first connection, through the shell's panel:
// yes only when the count ran out.
TEST_F(AutoPlayDialogTest, TheQuestionInThePanelAnswersYesOnlyWhenTheCountRunsOut)
{
    ASSERT_TRUE(screen.loadData("import QtQuick\nimport Vantelo\nItem { PanelLayer { controller: AppServices.pageShell.panels } }"))
        << screen.errors().toStdString();
    PanelController* panels = screen.pageShell().panels();
    enum class Answer { countRunsOut, cancel, otherDialog };
    for (Answer answer : {Answer::countRunsOut, Answer::cancel, Answer::otherDialog}) {
        SCOPED_TRACE(int(answer));
        test::RunningTask<bool> asked(askAutoPlayInPanel(panels, &screen.engine()));
        ASSERT_TRUE(test::waitUntil([&] { return screen.item(QStringLiteral("autoPlayCancel")) != nullptr; }));
        EXPECT_TRUE(panels->centeredInLandscape());
        if (answer == Answer::cancel)
            ASSERT_TRUE(screen.click(screen.item(QStringLiteral("autoPlayCancel"))));
        if (answer == Answer::otherDialog)
            panels->closeTopRoute(QStringLiteral("something else"));
        // Three seconds use up the whole count. One second cannot, so a yes in the other two
        // rounds could not come from the countdown.
        tick(answer == Answer::countRunsOut ? 3s : 1s);
        ASSERT_TRUE(asked.done());
        EXPECT_EQ(asked.result(), answer == Answer::countRunsOut);
        tick(1s);
        // The next round asks on the same controller, so this panel must be gone before its cancel
        // button is looked up again.
        ASSERT_TRUE(test::waitUntil([&] { return !panels->present(); }));
    }
}

} // namespace
