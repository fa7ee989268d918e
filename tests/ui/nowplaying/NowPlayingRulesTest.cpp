/*
 * Checks the page's pure rules through tables: the disc's measurements, its motion and the wish to
 * keep the display awake. Each row holds the inputs and the expected result, and a trace names the
 * row that failed.
 */
#include "ui/nowplaying/NowPlayingRules.h"

#include <gtest/gtest.h>

using namespace vantelo;

// The disc is the side less 48 and never negative: 57 leaves 9 and 100 leaves 52, while 48 and 0
// both give nothing.
TEST(NowPlayingRulesTest, DiscCirclesShrinkToNothingInSmallSquares)
{
    struct Case {
        double side;
        DiscGeometry geometry;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {48, {0, 0, 0, 0, 0}},
        {57, {9, 0, 0, 0, 4.5}},
        {100, {52, 43, 32, 22.4, 14.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const DiscGeometry g = discGeometry(c.side);
        EXPECT_DOUBLE_EQ(g.disc, c.geometry.disc);
        EXPECT_DOUBLE_EQ(g.backing, c.geometry.backing);
        EXPECT_DOUBLE_EQ(g.inner, c.geometry.inner);
        // Values such as 22.4 have no exact binary form, so these two are compared with a
        // tolerance.
        EXPECT_NEAR(g.cover, c.geometry.cover, 1e-9);
        EXPECT_NEAR(g.inset, c.geometry.inset, 1e-9);
    }
}

TEST(NowPlayingRulesTest, DiscTurnsOnlyWhilePlayingInTheCircleStyleWithoutPowerSave)
{
    struct Case {
        bool playing;
        bool circle;
        bool powerSave;
        DiscMotion motion;
    };
    // Power save and the square style reset the disc even during playback. Pausing alone holds it.
    const Case cases[] = {
        {true, true, false, DiscMotion::turn},   {false, true, false, DiscMotion::hold},
        {true, true, true, DiscMotion::reset},   {false, true, true, DiscMotion::reset},
        {true, false, false, DiscMotion::reset}, {false, false, false, DiscMotion::reset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << c.circle << c.powerSave);
        EXPECT_EQ(discMotion(c.playing, c.circle, c.powerSave), c.motion);
    }
}

TEST(NowPlayingRulesTest, WakeLockOnlyOnTheLyricsTabOfTheShownPageWhilePlaying)
{
    struct Case {
        const char* name;
        bool autoKeep;
        bool shown;
        int tab;
        int tabs;
        bool playing;
        // Empty means the lock is to be left as it is, which differs from false, a wish to release
        // it.
        std::optional<bool> wanted;
    };
    // Lyrics is the last tab, so index 1 counts with two tabs but not with three.
    const Case cases[] = {
        {"all met, wide", true, true, 1, 2, true, true},
        {"all met, narrow", true, true, 2, 3, true, true},
        {"narrow song tab", true, true, 1, 3, true, false},
        {"paused", true, true, 1, 2, false, false},
        {"hidden", true, false, 1, 2, true, false},
        {"setting off", false, true, 1, 2, true, std::nullopt},
        {"setting off, nothing met", false, false, 0, 3, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepAwakeWanted(c.autoKeep, c.shown, c.tab, c.tabs, c.playing), c.wanted);
    }
}
