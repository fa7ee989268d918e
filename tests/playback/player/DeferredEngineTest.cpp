#include "playback/mpv/MpvEngine.h"
#include "playback/mpv/MpvLibrary.h"

#include "EventLoop.h"
#include "GeneratedAudio.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

const std::vector<std::pair<QString, QString>> kNullOutput{{QStringLiteral("ao"), QStringLiteral("null")}};

// The application's engine starts after the first frame; what the player
// asked for meanwhile (the restored song, its position, the volume) must
// take effect, in order, once it runs.
TEST(DeferredEngine, CommandsGivenBeforeTheStartRunInOrderOnceReady)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(generatedWav(30, 8000, 1));
    file.close();

    MpvEngine engine(kNullOutput, MpvEngine::Startup::Later);
    QSignalSpy ready(&engine, &MpvEngine::ready);
    EXPECT_TRUE(engine.isValid());
    EXPECT_FALSE(engine.isReady());
    engine.setVolume(40);
    engine.setProperty(QStringLiteral("ao"), QStringLiteral("pulse")); // the fixed output stays
    engine.open(QUrl::fromLocalFile(path).toString(), false);
    engine.seek(12s);
    engine.start();
    // Nothing runs before the start: the engine stays idle and paused.
    EXPECT_FALSE(engine.playing());
    EXPECT_TRUE(engine.mediaUrl().isEmpty());

    engine.startLater();
    ASSERT_TRUE(waitUntil([&] { return engine.isReady(); }));
    ASSERT_EQ(ready.count(), 1);
    EXPECT_TRUE(ready.at(0).at(0).toBool());
    ASSERT_TRUE(waitUntil([&] { return engine.playing() && engine.position() >= 12s; }));
    EXPECT_LT(engine.position(), 14s);
    EXPECT_DOUBLE_EQ(engine.volume(), 40.0);
    EXPECT_EQ(engine.mediaUrl(), QUrl::fromLocalFile(path).toString());

    // Started engines take commands at once; a second start changes nothing.
    engine.startLater();
    engine.pause();
    ASSERT_TRUE(waitUntil([&] { return engine.paused() && !engine.playing(); }));
    EXPECT_EQ(ready.count(), 1);
}

// Quitting while the library still loads: the load finishes on its worker
// and must not reach the destroyed engine.
TEST(DeferredEngine, AnEngineGoneBeforeItsLoadEndsIsNotTouched)
{
    auto engine = std::make_unique<MpvEngine>(kNullOutput, MpvEngine::Startup::Later);
    engine->open(QStringLiteral("file:///nowhere.wav"), true);
    engine->startLater();
    engine.reset();
    // Waits for the worker's load, then lets any queued delivery run.
    ASSERT_NE(loadMpvLibrary(), nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace vantelo::test
