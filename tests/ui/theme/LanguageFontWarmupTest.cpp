#include "core/text/CatalogueSamples.h"
#include "ui/theme/LanguageFontWarmup.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QFont>
#include <QImage>
#include <QQuickWindow>
#include <QSet>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Four texts in three fonts, one of them hidden (a covered page re-texts
// too), and a fourth font that comes in later.
const QByteArray kTexts = R"(
    import QtQuick
    Rectangle {
        color: "white"
        Text { objectName: "sample"; text: "a"; font.pixelSize: 14 }
        Text { objectName: "sample"; text: "b"; font.pixelSize: 14; y: 40 }
        Text { objectName: "sample"; text: "c"; font.pixelSize: 20; font.bold: true; y: 80 }
        Text { objectName: "hidden"; text: "d"; font.pixelSize: 11; visible: false }
        Loader {
            objectName: "later"
            active: false
            sourceComponent: Text { objectName: "sample"; text: "e"; font.pixelSize: 30; y: 120 }
        }
    })";

QString fontKey(const QQuickItem* text) { return text->property("font").value<QFont>().key(); }

QSet<QString> fontsOf(const QList<QQuickItem*>& texts)
{
    QSet<QString> keys;
    for (const QQuickItem* text : texts)
        keys.insert(fontKey(text));
    return keys;
}

int turnsPerFont()
{
    const auto samples = int(catalogueSamples().size());
    return (samples + LanguageFontWarmup::kTextsPerTurn - 1) / LanguageFontWarmup::kTextsPerTurn;
}

// The texts of the turns: the catalogue's samples, a few at a time.
QSet<QString> turnTexts()
{
    const QStringList samples = catalogueSamples();
    QSet<QString> texts;
    for (qsizetype i = 0; i < samples.size(); i += LanguageFontWarmup::kTextsPerTurn)
        texts.insert(samples.mid(i, LanguageFontWarmup::kTextsPerTurn).join(QLatin1Char('\n')));
    return texts;
}

// What each frame took of the warm-up's text: its fonts in order, the turns
// that were not a few samples, and the text of the last one.
struct Turns {
    QStringList fonts;
    int unexpected = 0;
    QString shownText;
};

// Draws frames until the pass ends; the frames drawn.
int drawPass(QmlScreen& screen, const LanguageFontWarmup& warmup)
{
    int frames = 0;
    while (warmup.busy() && frames < 10000) {
        screen.grab();
        drainEvents();
        ++frames;
    }
    return frames;
}

// Notes, as each frame takes its scene, what the warm-up shows then.
void watchTurns(QmlScreen& screen, Turns& turns)
{
    QObject::connect(
        &screen.window(), &QQuickWindow::afterSynchronizing, &screen.window(),
        [&screen, &turns, expected = turnTexts()] {
            QQuickItem* stage = screen.window().contentItem()->findChild<QQuickItem*>(LanguageFontWarmup::stageName());
            if (!stage || !stage->isVisible())
                return;
            const QString text = stage->property("text").toString();
            if (!expected.contains(text))
                ++turns.unexpected;
            const QString key = fontKey(stage);
            if (turns.fonts.isEmpty() || turns.fonts.constLast() != key)
                turns.fonts << key;
            turns.shownText = text;
        },
        Qt::DirectConnection);
}

TEST(LanguageFontWarmup, DrawsEachFontOfTheTextsOnceAFewTextsPerFrame)
{
    ScopedFakeClock clock;
    QmlScreen screen(QSize(300, 200));
    ASSERT_TRUE(screen.loadData(kTexts)) << screen.errors().toStdString();
    const QImage before = screen.grab();
    LanguageFontWarmup warmup(screen.window().contentItem());
    int finished = 0;
    QObject::connect(&warmup, &LanguageFontWarmup::finished, [&] { ++finished; });
    Turns turns;
    watchTurns(screen, turns);

    // Nothing happens before it is asked; a new request moves the pass.
    screen.grab();
    drainEvents();
    EXPECT_FALSE(warmup.busy());
    warmup.request(500ms);
    clock->advance(400ms);
    warmup.request(500ms);
    clock->advance(499ms);
    EXPECT_TRUE(turns.fonts.isEmpty());
    clock->advance(1ms);
    ASSERT_TRUE(warmup.busy());

    // The samples are in the window but not to be seen: only the corner
    // pixel may change, and by no more than a shade.
    const QImage during = screen.grab();
    drainEvents();
    ASSERT_EQ(during.size(), before.size());
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (x == 0 && y == 0)
                EXPECT_LE(std::abs(qGray(during.pixel(x, y)) - qGray(before.pixel(x, y))), 1);
            else if (during.pixel(x, y) != before.pixel(x, y))
                FAIL() << "pixel " << x << "," << y << " changed";
        }

    const int frames = 1 + drawPass(screen, warmup);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(turns.unexpected, 0);
    // Every sample of every font was drawn: a frame per turn at least.
    EXPECT_GE(frames, 3 * turnsPerFont());
    const QSet<QString> shown = fontsOf(screen.items(QStringLiteral("sample")));
    ASSERT_EQ(shown.size(), 2);
    // Each font once, the shown texts' first: the covered one waits.
    ASSERT_EQ(turns.fonts.size(), 3) << turns.fonts.join(" | ").toStdString();
    EXPECT_EQ(QSet<QString>(turns.fonts.cbegin(), turns.fonts.cbegin() + 2), shown);
    EXPECT_EQ(turns.fonts.constLast(), fontKey(screen.item(QStringLiteral("hidden"))));
    const QStringList warmed = warmup.warmedFonts();
    EXPECT_EQ(QSet<QString>(warmed.cbegin(), warmed.cend()), QSet<QString>(turns.fonts.cbegin(), turns.fonts.cend()));
    // The last turn held the catalogue's last sample.
    EXPECT_TRUE(turns.shownText.endsWith(catalogueSamples().constLast()));
    QQuickItem* stage = screen.window().contentItem()->findChild<QQuickItem*>(LanguageFontWarmup::stageName());
    ASSERT_NE(stage, nullptr);
    EXPECT_FALSE(stage->isVisible());

    // Nothing new: the next pass ends as it starts, drawing nothing.
    const int turnsBefore = int(turns.fonts.size());
    warmup.request();
    clock->advance(0ms);
    EXPECT_FALSE(warmup.busy());
    EXPECT_EQ(finished, 2);
    screen.grab();
    drainEvents();
    EXPECT_EQ(turns.fonts.size(), turnsBefore);
}

TEST(LanguageFontWarmup, ARequestDuringAPassLooksAgainAtItsEnd)
{
    ScopedFakeClock clock;
    QmlScreen screen(QSize(300, 200));
    ASSERT_TRUE(screen.loadData(kTexts)) << screen.errors().toStdString();
    LanguageFontWarmup warmup(screen.window().contentItem());
    int finished = 0;
    QObject::connect(&warmup, &LanguageFontWarmup::finished, [&] { ++finished; });
    warmup.request();
    clock->advance(0ms);
    screen.grab();
    drainEvents();
    ASSERT_TRUE(warmup.busy());

    // A screen opens meanwhile with a font of its own.
    screen.item(QStringLiteral("later"))->setProperty("active", true);
    warmup.request(500ms);
    drawPass(screen, warmup);
    EXPECT_EQ(finished, 1);
    const QStringList warmed = warmup.warmedFonts();
    QSet<QString> all = fontsOf(screen.items(QStringLiteral("sample")));
    all.insert(fontKey(screen.item(QStringLiteral("hidden"))));
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(QSet<QString>(warmed.cbegin(), warmed.cend()), all);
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
        EXPECT_FALSE(warmup.busy());

        // Gone mid-pass: its text leaves the window, and frames go on.
        QmlScreen again;
        ASSERT_TRUE(again.loadData(kTexts)) << again.errors().toStdString();
        auto second = std::make_unique<LanguageFontWarmup>(again.window().contentItem());
        second->request();
        clock->advance(0ms);
        again.grab();
        drainEvents();
        ASSERT_TRUE(second->busy());
        ASSERT_NE(again.window().contentItem()->findChild<QQuickItem*>(LanguageFontWarmup::stageName()), nullptr);
        second.reset();
        EXPECT_EQ(again.window().contentItem()->findChild<QQuickItem*>(LanguageFontWarmup::stageName()), nullptr);
        again.grab();
        drainEvents();
    }
}

} // namespace
} // namespace vantelo::test
