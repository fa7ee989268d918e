#include "PcmCapture.h"
#include "core/settings/SettingsSections.h"
#include "PlaybackHarness.h"

#include "FakeClock.h"
#include "playback/player/AudioOutput.h"
#include "playback/volume/VolumeBloc.h"

#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <mpv/client.h>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Timed steps (fades) on the fake clock, in step with the sound the engine
// writes. The file output is untimed; "arealtime" paces the filter chain to
// the wall clock in 10 ms frames, and each check moves the clock by the sound
// written since the last one. Until the engine plays (opening, its output's
// first fill) the clock moves 1 ms a check.
class SoundPacedClock {
public:
    static constexpr int kRate = 192000; // the output's first fill is then about 0.34 s
    static constexpr const char* kFilters = "lavfi=[asetnsamples=n=80,arealtime]"; // 10 ms frames at 8 kHz

    SoundPacedClock(const QString& file, const MpvEngine& engine) : m_file(file), m_engine(engine) {}

    // Samples written so far.
    qint64 written() const { return QFileInfo(m_file).size() / 2; }
    // The sound written while playing, as the clock followed it.
    std::chrono::milliseconds played() const { return m_played; }

    void step()
    {
        const qint64 now = written();
        if (!m_engine.playing()) {
            m_counted = now;
            m_clock->advance(std::chrono::milliseconds(1));
            return;
        }
        const auto ms = std::chrono::milliseconds((now - m_counted) * 1000 / kRate);
        if (ms.count() <= 0)
            return;
        m_counted += ms.count() * kRate / 1000;
        m_played += ms;
        m_clock->advance(ms);
    }
    // Runs the loop, moving the clock, until `done`.
    bool until(const std::function<bool()>& done, int timeoutMs = 15000)
    {
        return waitUntil([&] {
            step();
            return done();
        }, timeoutMs);
    }

private:
    ScopedFakeClock m_clock;
    QString m_file;
    const MpvEngine& m_engine;
    qint64 m_counted = 0;
    std::chrono::milliseconds m_played{0};
};

// What the engine plays, measured in the file its "pcm" output writes.
class PcmOutputTest : public PlaybackFixture {
protected:
    static constexpr int kRate = 8000;

    // Mono 16-bit samples at 8 kHz, appended to `file` (the engine may reopen
    // its output between songs).
    std::vector<std::pair<QString, QString>> rawOutputTo(const QString& file, int rate = kRate)
    {
        QFile::remove(file);
        return {{"ao", "pcm"},           {"ao-pcm-file", file},      {"ao-pcm-waveheader", "no"}, {"ao-pcm-append", "yes"},
                {"audio-format", "s16"}, {"audio-channels", "mono"}, {"audio-samplerate", QString::number(rate)}};
    }

    // Plays the queue and waits until `count` songs completed.
    void playToTheEnd(const QList<QueueSong>& songs, int count)
    {
        int completed = 0;
        QObject listener;
        trackCompletedEvents(playerEvents).listen(&listener, [&](const PlayReportEvent& e) { completed += e.completed; });
        awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
        ASSERT_TRUE(waitUntil([&] { return completed >= count; }));
    }

    // The player with fades on, writing to `file` as the returned clock paces it.
    std::unique_ptr<SoundPacedClock> startPacedWithFades(const QString& file)
    {
        PlayerSettings settings = sections.player.get();
        settings.volumeFadeInOut = true;
        sections.player.set(settings);
        auto options = rawOutputTo(file, SoundPacedClock::kRate);
        options.push_back({"af", SoundPacedClock::kFilters});
        start(options);
        return std::make_unique<SoundPacedClock>(file, *engine);
    }

    static constexpr int kWindowMs = 10;
    // Ends the engine and reads the peaks of the paced output's windows.
    std::vector<double> closeAndReadPeaks(const QString& file)
    {
        closeEngine();
        return readRawPcm16(file, SoundPacedClock::kRate).peaks(kWindowMs);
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
        sections.replayGain.set(c.settings);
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
        sections.player.get().mpvAudioFormat = c.format;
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
    sections.player.get().mpvAudioOutDriver = MpvAudioOutDriver::pulse;
    start({{"ao-null-untimed", "yes"}});
    EXPECT_TRUE(waitUntil([&] { return engineOutput() == QLatin1String("pulse,pipewire,alsa,!"); }))
        << engineOutput().toStdString();
    for (const auto& [driver, output] : {std::pair{MpvAudioOutDriver::alsa, "alsa,pipewire,pulse,!"},
                                         std::pair{MpvAudioOutDriver::auto_, ""}}) {
        const char* expected = output;
        awaitTask(applyAudioOutDriver(*local, driver));
        EXPECT_TRUE(waitUntil([&] { return engineOutput() == QLatin1String(expected); }))
            << expected << " / " << engineOutput().toStdString();
    }
}

// The tone at full volume: the loudest window.
double fullLevel(const std::vector<double>& peaks)
{
    return peaks.empty() ? 0.0 : *std::max_element(peaks.begin(), peaks.end());
}
// The first window at full volume (after any fade-in at the start).
std::vector<double>::const_iterator firstFull(const std::vector<double>& peaks)
{
    const double full = fullLevel(peaks);
    return std::find_if(peaks.begin(), peaks.end(), [&](double p) { return p > 0.98 * full; });
}

TEST_F(PcmOutputTest, AFadeOutFallsStepByStepToSilenceWithinTheFadeTime)
{
    const QString out = SoxAudio::instance().path(QStringLiteral("fade-out.pcm"));
    const auto paced = startPacedWithFades(out);
    SoundPacedClock& clock = *paced;
    const QString tone = SoxAudio::instance().file(QStringLiteral("fade-out.wav"), 4.0);
    controller->playQueue(PlayQueue({storeFile(QStringLiteral("fade-out"), tone, 4.0)}, 0, {}, QStringLiteral("q"),
                                    PlayMode::all));
    ASSERT_TRUE(clock.until([&] { return clock.played() >= 1000ms; }));
    const qint64 fadeAskedAt = clock.written();
    // The fade of a pause, a mute and a song change; here the song plays on.
    local->fadeOut(true);
    ASSERT_TRUE(clock.until([&] { return engine->volume() == 0.0; }));
    const auto faded = clock.played();
    ASSERT_TRUE(clock.until([&] { return clock.played() - faded >= 500ms; }));
    EXPECT_TRUE(engine->playing());
    const std::vector<double> peaks = closeAndReadPeaks(out);
    const double full = fullLevel(peaks);
    ASSERT_GT(full, 0.5);

    const auto firstQuieter = std::find_if(firstFull(peaks), peaks.end(), [&](double p) { return p < 0.95 * full; });
    const qint64 fadeStart = firstQuieter - peaks.begin();
    ASSERT_LT(fadeStart, qint64(peaks.size())) << "no fade";
    EXPECT_GE(fadeStart * kWindowMs, fadeAskedAt * 1000 / SoundPacedClock::kRate - kWindowMs);
    const auto silent = std::find_if(firstQuieter, peaks.end(), [&](double p) { return p < 0.001 * full; });
    ASSERT_TRUE(silent != peaks.end()) << "never silent";
    // 100 steps in 350 ms; the engine applies the volume to blocks of about
    // 0.1 s as it writes them.
    EXPECT_LE((silent - firstQuieter) * kWindowMs, 350 + 150);
    const auto between = std::count_if(firstQuieter, silent, [&](double p) { return p > 0.05 * full && p < 0.9 * full; });
    EXPECT_GE(between * kWindowMs, 50) << "a fade, not a jump to silence";
    for (auto p = firstQuieter + 1; p != peaks.end(); ++p)
        EXPECT_LE(*p, *(p - 1) + 0.01 * full) << "louder again at " << (p - peaks.begin()) * kWindowMs << " ms";
    EXPECT_GE((peaks.end() - silent) * kWindowMs, 300) << "silent from then on";
}

TEST_F(PcmOutputTest, AMuteHoldsThroughASongChangeAndItsFadeIn)
{
    const QString out = SoxAudio::instance().path(QStringLiteral("mute.pcm"));
    const auto paced = startPacedWithFades(out);
    SoundPacedClock& clock = *paced;
    VolumeBloc volume(*controller, playerEvents, sections);
    const QString first = SoxAudio::instance().file(QStringLiteral("mute-first.wav"), 4.0);
    const QString second = SoxAudio::instance().file(QStringLiteral("mute-second.wav"), 4.0);
    const QList<QueueSong> songs{storeFile(QStringLiteral("first"), first, 4.0),
                                 storeFile(QStringLiteral("second"), second, 4.0)};
    controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all));
    ASSERT_TRUE(clock.until([&] { return clock.played() >= 500ms; }));
    volume.add(MutePlayerVolumeEvent{true});
    ASSERT_TRUE(clock.until([&] { return volume.fields().muted; }));

    controller->skipNext();
    ASSERT_TRUE(clock.until([&] { return addresses.opens == 2 && engine->playing(); }));
    // Well past the fade-in (100 ms, then 100 steps in 350 ms).
    const auto secondStart = clock.played();
    ASSERT_TRUE(clock.until([&] { return clock.played() - secondStart >= 1000ms; }));
    EXPECT_EQ(controller->currentSong()->rowId, RowKey(songs[1].rowId));
    volume.add(MutePlayerVolumeEvent{false});
    ASSERT_TRUE(clock.until([&] { return !volume.fields().muted; }));
    const auto unmuted = clock.played();
    ASSERT_TRUE(clock.until([&] { return clock.played() - unmuted >= 500ms; }));
    const std::vector<double> peaks = closeAndReadPeaks(out);
    const double full = fullLevel(peaks);
    ASSERT_GT(full, 0.5);
    // Loud, silent from the mute to the unmute, loud again at full volume.
    const auto silentFrom = std::find_if(firstFull(peaks), peaks.end(), [&](double p) { return p < 0.01 * full; });
    ASSERT_TRUE(silentFrom != peaks.end()) << "never silent";
    const auto loudAgain = std::find_if(silentFrom, peaks.end(), [&](double p) { return p > 0.01 * full; });
    ASSERT_TRUE(loudAgain != peaks.end()) << "silent after the unmute";
    EXPECT_GE((loudAgain - silentFrom) * kWindowMs, 1000) << "the second song's first second stayed silent";
    std::vector<double> rest(loudAgain, peaks.end());
    ASSERT_GT(rest.size(), size_t(30));
    EXPECT_GT(rest[rest.size() - 2], 0.98 * full) << "the unmute restores the volume";
}

} // namespace
} // namespace vantelo::test
