#include "PcmCapture.h"
#include "PlaybackHarness.h"

#include "playback/player/AudioOutput.h"

#include <QProcess>
#include <cmath>
#include <mpv/client.h>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// What the engine plays, measured in the file its "pcm" output writes.
class PcmOutputTest : public PlaybackFixture {
protected:
    static constexpr int kRate = 8000;

    // Mono 16-bit samples at 8 kHz, appended to `file` (the engine may reopen
    // its output between songs).
    std::vector<std::pair<QString, QString>> rawOutputTo(const QString& file)
    {
        QFile::remove(file);
        return {{"ao", "pcm"},           {"ao-pcm-file", file},      {"ao-pcm-waveheader", "no"}, {"ao-pcm-append", "yes"},
                {"audio-format", "s16"}, {"audio-channels", "mono"}, {"audio-samplerate", QString::number(kRate)}};
    }

    // Plays the queue and waits until `count` songs completed.
    void playToTheEnd(const QList<QueueSong>& songs, int count)
    {
        int completed = 0;
        QObject listener;
        trackCompletedEvents(playerEvents).listen(&listener, [&](const PlayReportEvent& e) { completed += e.completed; });
        awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
        ASSERT_TRUE(waitUntil([&] { return completed >= count; }, 20000));
    }

    // Ends the engine, which completes its output file, and starts afresh.
    void closeEngine()
    {
        TearDown();
        SetUp();
    }

    // A stored song whose file is `path`.
    QueueSong storeFile(const QString& name, const QString& path, double seconds)
    {
        SongEntity s = song(name, name);
        s.duration = qint64(std::ceil(seconds));
        s.localSong->cachedFilePath = path;
        awaitTask(SongQueries(database).saveSongsWithLocalState({s}));
        return toQueueSong(s);
    }
};

// A tone whose tags ask for -6 dB (track) and -12 dB (album).
QString replayGainTaggedTone()
{
    const QString path = SoxAudio::instance().path(QStringLiteral("gain.flac"));
    if (QFile::exists(path))
        return path;
    QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", "-b", "16", path, "synth", "1", "sine",
                                              "440", "vol", "0.5"});
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    TagLib::Ogg::XiphComment* tags = file.xiphComment(true);
    tags->addField("REPLAYGAIN_TRACK_GAIN", "-6.00 dB");
    tags->addField("REPLAYGAIN_TRACK_PEAK", "0.5");
    tags->addField("REPLAYGAIN_ALBUM_GAIN", "-12.00 dB");
    tags->addField("REPLAYGAIN_ALBUM_PEAK", "0.5");
    file.save();
    return path;
}

TEST_F(PcmOutputTest, ReplayGainFollowsTheChosenTagAndThePreamp)
{
    struct Case {
        const char* name;
        ReplayGainSettings settings;
        double decibels; // expected change against playback without replay gain
    };
    const Case cases[] = {
        {"off", {false, false, 0.0}, 0.0},
        {"track", {true, false, 0.0}, -6.0},
        {"album", {true, true, 0.0}, -12.0},
        {"track with +3 dB preamp", {true, false, 3.0}, -3.0},
        {"album with -2.5 dB preamp", {true, true, -2.5}, -14.5},
    };
    const QString tone = replayGainTaggedTone();
    const QString out = SoxAudio::instance().path(QStringLiteral("gain.pcm"));
    double reference = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replayGainSettingsHolder().set(c.settings);
        start(rawOutputTo(out));
        playToTheEnd({storeFile(QStringLiteral("gain"), tone, 1.0)}, 1);
        closeEngine();
        const PcmCapture capture = readRawPcm16(out, kRate);
        ASSERT_GT(capture.samples.size(), size_t(kRate * 0.9));
        if (reference == 0)
            reference = capture.meanAmplitude();
        EXPECT_NEAR(capture.meanAmplitude() / reference, std::pow(10.0, c.decibels / 20.0), 0.01);
    }
}

TEST_F(PcmOutputTest, TheAudioFormatSettingSetsTheSampleForm)
{
    struct Case {
        MpvAudioFormat format;
        int formatTag;
        int bits;
    };
    const Case cases[] = {{MpvAudioFormat::u8, 1, 8},
                          {MpvAudioFormat::s16, 1, 16},
                          {MpvAudioFormat::s32, 1, 32},
                          {MpvAudioFormat::float_, 3, 32}};
    const QString tone = SoxAudio::instance().file(QStringLiteral("short.wav"), 0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.format).toStdString());
        const QString out = SoxAudio::instance().path(QStringLiteral("format-%1.wav").arg(enumName(c.format)));
        playerSettings().mpvAudioFormat = c.format;
        start({{"ao", "pcm"}, {"ao-pcm-file", out}, {"audio-channels", "mono"}});
        playToTheEnd({storeFile(QStringLiteral("short"), tone, 0.3)}, 1);
        closeEngine();
        const PcmCapture capture = readPcmCapture(out);
        EXPECT_EQ(capture.formatTag, c.formatTag);
        EXPECT_EQ(capture.bitsPerSample, c.bits);
        EXPECT_GT(capture.peak(), 0.5) << "the samples read in that form are the tone";
    }
}

TEST_F(PcmOutputTest, TheDriverSettingBecomesTheEnginesOutputList)
{
    const auto engineOutput = [&] {
        char* value = mpv_get_property_string(engine->handle(), "options/ao");
        const QString text = QString::fromUtf8(value);
        mpv_free(value);
        return text;
    };
    // At start-up, then at each change of the setting; no fixed output, so
    // the engine takes it. The engine prints the closing "," (any other
    // driver after these) as ",!".
    playerSettings().mpvAudioOutDriver = MpvAudioOutDriver::pulse;
    start({{"ao-null-untimed", "yes"}});
    EXPECT_TRUE(waitUntil([&] { return engineOutput() == QLatin1String("pulse,pipewire,alsa,!"); }))
        << engineOutput().toStdString();
    for (const auto& [driver, expected] : {std::pair{MpvAudioOutDriver::alsa, "alsa,pipewire,pulse,!"},
                                           std::pair{MpvAudioOutDriver::auto_, ""}}) {
        awaitTask(applyAudioOutDriver(*local, driver));
        EXPECT_TRUE(waitUntil([&] { return engineOutput() == QLatin1String(expected); }))
            << expected << " / " << engineOutput().toStdString();
    }
}

} // namespace
} // namespace vantelo::test
