/*
 * Checks how the panel controller shows one panel at a time and hands each caller its result. A
 * fake clock steps through the 200 ms hide animation, during which a closed panel is no longer
 * visible but still present. A panel asked for while another is up waits until that hide has
 * ended.
 */
#include "ui/widgets/panel/PanelController.h"

#include "FakeClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// Every finished signal of one panel's result.
struct PanelAnswers {
    // Counted as well as stored, because a second answer with the same value would otherwise go
    // unnoticed.
    int count = 0;
    QVariant value;
    void watch(PanelResult* result)
    {
        QObject::connect(result, &PanelResult::finished, [this](const QVariant& v) {
            ++count;
            value = v;
        });
    }
};

class PanelControllerTest : public ::testing::Test {
protected:
    // Declared before the controller, so the controller is built and destroyed under fake time.
    test::ScopedFakeClock clock;
    QQmlEngine engine;
    QQmlComponent first{&engine};
    QQmlComponent second{&engine};
    PanelController panels;
};

} // namespace

TEST_F(PanelControllerTest, ClosingHandsTheResultOnceAndRemovesThePanelAfterTheAnimation)
{
    PanelAnswers outcome;
    outcome.watch(panels.showAppDialog(&first, true, false));
    EXPECT_TRUE(panels.present());
    EXPECT_TRUE(panels.visible());
    EXPECT_TRUE(panels.centeredInLandscape());
    EXPECT_FALSE(panels.centeredInPortrait());

    panels.closeTopRoute(42);
    // The panel is already closing, so this second result is dropped: one answer is counted and it
    // is 42.
    panels.closeTopRoute(7);
    EXPECT_FALSE(panels.visible());
    EXPECT_TRUE(panels.present());
    EXPECT_EQ(outcome.count, 1);
    EXPECT_EQ(outcome.value, 42);
    clock->advance(199ms);
    EXPECT_TRUE(panels.present());
    clock->advance(1ms);
    EXPECT_FALSE(panels.present());
    EXPECT_EQ(panels.content(), nullptr);
}

TEST_F(PanelControllerTest, ASecondPanelEndsTheFirstWithoutResultAndShowsAfterTheHide)
{
    PanelAnswers firstOutcome;
    PanelAnswers secondOutcome;
    firstOutcome.watch(panels.showAppDialog(&first));
    secondOutcome.watch(panels.showAppDialog(&second, false, true));
    // The first caller is answered at once with an invalid value, but its content stays in place
    // until the animation is over.
    EXPECT_EQ(firstOutcome.count, 1);
    EXPECT_FALSE(firstOutcome.value.isValid());
    EXPECT_FALSE(panels.visible());
    EXPECT_EQ(panels.content(), &first);

    clock->advance(200ms);
    EXPECT_TRUE(panels.visible());
    EXPECT_EQ(panels.content(), &second);
    EXPECT_TRUE(panels.centeredInPortrait());
    EXPECT_EQ(secondOutcome.count, 0);
    panels.closeTopRoute(QStringLiteral("done"));
    EXPECT_EQ(secondOutcome.value, QStringLiteral("done"));
}

TEST_F(PanelControllerTest, ClosingWhileTheNextPanelWaitsEndsItsCallerToo)
{
    PanelAnswers firstOutcome;
    PanelAnswers secondOutcome;
    firstOutcome.watch(panels.showAppDialog(&first));
    secondOutcome.watch(panels.showAppDialog(&second));
    panels.closeTopRoute();
    EXPECT_EQ(secondOutcome.count, 1);
    // Twice the animation's length, so a waiting panel that still came up after the first hide
    // would be present by now.
    clock->advance(400ms);
    EXPECT_FALSE(panels.present());
}

TEST(PanelDrag, SheetsCloseBeyondTheDistanceOrOnAFlick)
{
    struct Case {
        double offset;
        double velocity;
        bool closes;
    };
    // Either limit is enough on its own: 120 closes without any speed, and 501 closes after just
    // 10. A distance of 100 together with a speed of 500 does not close yet.
    for (const Case& c : {Case{80, 100, false}, Case{100, 500, false}, Case{120, 0, true}, Case{10, 501, true}})
        EXPECT_EQ(PanelController::dismissesOnRelease(c.offset, c.velocity), c.closes) << c.offset << " " << c.velocity;
    // The movement is added to the offset and the sum is held at zero, so a sheet cannot be
    // dragged above its resting place.
    EXPECT_EQ(PanelController::dragOffset(0, -30), 0);
    EXPECT_EQ(PanelController::dragOffset(40, -30), 10);
    EXPECT_EQ(PanelController::dragOffset(40, 40), 80);
}
