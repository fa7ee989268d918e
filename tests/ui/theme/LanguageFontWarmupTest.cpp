#include "core/text/CatalogueSamples.h"
#include "ui/theme/LanguageFontWarmup.h"

#include "FakeClock.h"
#include "QmlScreen.h"

#include <QFont>
#include <QSet>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Four texts in three fonts, one of them hidden (a covered page re-texts
// too), and a fourth font that comes in later.
const QByteArray kTexts = R"(
    import QtQuick
    Item {
        Text { objectName: "sample"; text: "a"; font.pixelSize: 14 }
        Text { objectName: "sample"; text: "b"; font.pixelSize: 14 }
        Text { objectName: "sample"; text: "c"; font.pixelSize: 20; font.bold: true }
        Text { objectName: "sample"; text: "d"; font.pixelSize: 11; visible: false }
        Loader {
            objectName: "later"
            active: false
            sourceComponent: Text { objectName: "sample"; text: "e"; font.pixelSize: 30 }
        }
    })";

QSet<QString> fontsOf(const QList<QQuickItem*>& texts)
{
    QSet<QString> keys;
    for (const QQuickItem* text : texts)
        keys.insert(text->property("font").value<QFont>().key());
    return keys;
}

int turnsPerFont()
{
    const auto samples = int(catalogueSamples().size());
    return (samples + LanguageFontWarmup::kTextsPerTurn - 1) / LanguageFontWarmup::kTextsPerTurn;
}

// Runs the pass to its end, one turn per step of the clock; the turns taken.
int runPass(FakeClock& clock, const LanguageFontWarmup& warmup)
{
    int turns = 0;
    while (warmup.busy() && turns < 10000) {
        clock.advance(LanguageFontWarmup::kTurnGap);
        ++turns;
    }
    return turns;
}

TEST(LanguageFontWarmup, WarmsEachFontOfTheTextsOnceInShortTurns)
{
    ScopedFakeClock clock;
    QmlScreen screen;
    ASSERT_TRUE(screen.loadData(kTexts)) << screen.errors().toStdString();
    LanguageFontWarmup warmup(screen.window().contentItem());
    int finished = 0;
    QObject::connect(&warmup, &LanguageFontWarmup::finished, [&] { ++finished; });

    // The pass waits for the screen to settle; a new request moves it.
    warmup.request(500ms);
    clock->advance(400ms);
    warmup.request(500ms);
    clock->advance(499ms);
    EXPECT_TRUE(warmup.warmedFonts().isEmpty());
    clock->advance(1ms);
    EXPECT_TRUE(warmup.busy());
    EXPECT_EQ(runPass(clock.clock, warmup), 3 * turnsPerFont());
    EXPECT_EQ(finished, 1);
    const QSet<QString> fonts = fontsOf(screen.items(QStringLiteral("sample")));
    ASSERT_EQ(fonts.size(), 3);
    const QStringList warmed = warmup.warmedFonts();
    EXPECT_EQ(QSet<QString>(warmed.cbegin(), warmed.cend()), fonts);

    // Nothing new: the next pass ends as it starts.
    warmup.request();
    clock->advance(0ms);
    EXPECT_FALSE(warmup.busy());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(warmup.warmedFonts().size(), 3);
}

TEST(LanguageFontWarmup, ARequestDuringAPassLooksAgainAtItsEnd)
{
    ScopedFakeClock clock;
    QmlScreen screen;
    ASSERT_TRUE(screen.loadData(kTexts)) << screen.errors().toStdString();
    LanguageFontWarmup warmup(screen.window().contentItem());
    int finished = 0;
    QObject::connect(&warmup, &LanguageFontWarmup::finished, [&] { ++finished; });
    warmup.request();
    clock->advance(0ms);
    clock->advance(LanguageFontWarmup::kTurnGap);
    ASSERT_TRUE(warmup.busy());

    // A screen opens meanwhile with a font of its own.
    screen.item(QStringLiteral("later"))->setProperty("active", true);
    warmup.request(500ms);
    EXPECT_EQ(runPass(clock.clock, warmup), 4 * turnsPerFont() - 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(warmup.warmedFonts().size(), 4);
    const QStringList warmed = warmup.warmedFonts();
    EXPECT_EQ(QSet<QString>(warmed.cbegin(), warmed.cend()), fontsOf(screen.items(QStringLiteral("sample"))));
}

TEST(LanguageFontWarmup, EndsQuietlyWhenGoneOrWithoutItsWindow)
{
    ScopedFakeClock clock;
    {
        auto screen = std::make_unique<QmlScreen>();
        ASSERT_TRUE(screen->loadData(kTexts)) << screen->errors().toStdString();
        LanguageFontWarmup warmup(screen->window().contentItem());
        warmup.request(10ms);
        screen.reset();
        int finished = 0;
        QObject::connect(&warmup, &LanguageFontWarmup::finished, [&] { ++finished; });
        clock->advance(10ms);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(warmup.warmedFonts().isEmpty());

        // Gone with a turn pending: the turn never runs.
        QmlScreen again;
        ASSERT_TRUE(again.loadData(kTexts)) << again.errors().toStdString();
        auto second = std::make_unique<LanguageFontWarmup>(again.window().contentItem());
        second->request();
        clock->advance(0ms);
        ASSERT_TRUE(second->busy());
        const int pending = clock->pendingCount();
        second.reset();
        EXPECT_EQ(clock->pendingCount(), pending - 1);
    }
}

} // namespace
} // namespace vantelo::test
