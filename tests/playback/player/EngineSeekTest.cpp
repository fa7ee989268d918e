#include "playback/mpv/MpvEngine.h"

#include "EventLoop.h"
#include "GeneratedAudio.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

double secondsOf(PlaybackDuration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// A seek right after opening, as a switch back from a renderer does with the
// renderer's song and position: libmpv refuses seeks while a file loads.
TEST(EngineSeek, ASeekWhileTheFileLoadsLandsOnceItHasLoaded)
{
    QTemporaryDir dir;
    const QString paths[] = {dir.filePath(QStringLiteral("one.wav")), dir.filePath(QStringLiteral("two.wav"))};
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(generatedWav(30, 8000, 1));
    }
    const QString one = QUrl::fromLocalFile(paths[0]).toString();
    const QString two = QUrl::fromLocalFile(paths[1]).toString();

    struct Case {
        const char* name;
        bool replacesAPlayingFile;
        bool autoplay;
    };
    const Case cases[] = {
        {"first file, playing", false, true},
        {"replacing a playing file, playing", true, true},
        {"replacing a playing file, paused", true, false},
    };
    for (const Case& c : cases) {
        // Timed output, so the position moves at the pace of the sound.
        MpvEngine engine({{QStringLiteral("ao"), QStringLiteral("null")}});
        ASSERT_TRUE(engine.isValid());
        if (c.replacesAPlayingFile) {
            engine.open(one, true);
            ASSERT_TRUE(waitUntil([&] { return engine.playing() && engine.position() > 0s; })) << c.name;
        }
        engine.open(two, c.autoplay);
        engine.seek(20s);
        ASSERT_TRUE(waitUntil([&] { return !engine.buffering() && engine.position() >= 20s; })) << c.name;
        EXPECT_LT(secondsOf(engine.position()), 22.0) << c.name;
        EXPECT_EQ(engine.playing(), c.autoplay) << c.name;
    }
}

} // namespace
} // namespace vantelo::test
