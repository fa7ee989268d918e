/*
 * Answers player commands from plain fields instead of real audio. A command first updates the
 * state it affects, then appends its text to `calls`, and none of the coroutines waits for
 * anything, so the call is logged and the state is current by the time the caller gets the task
 * back. A test steers the outcome by writing the public fields before or between calls and reads
 * the same fields and the log afterwards.
 */
#pragma once

#include "core/bloc/TextForm.h"
#include "playback/player/PlayerBackend.h"

#include <QStringList>

namespace vantelo::test {

// A back end that records every call ("play restart", "seek 0:01:00.000000",
// "volume 0.5", …) and plays whatever it is told; its state is set by the test.
class ScriptedPlayerBackend : public PlayerBackend {
public:
    explicit ScriptedPlayerBackend(PlayerType type) : m_type(type) {}

    QStringList calls;
    bool playing = false;
    // What activate() returns; the call is logged for either value.
    bool activates = true;
    // Moves when seek() or the test writes it; playing does not advance it.
    PlaybackDuration at{0};
    PlaybackDuration length{0};

    PlayerType type() const override { return m_type; }
    PlayerEventStream& events() override { return m_events; }

    QCoro::Task<> init(PlaybackDuration) override { co_return record(QStringLiteral("init")); }
    QCoro::Task<> continueAfterEnd(AfterSongEnd step) override
    {
        // The step's numeric value is the index, so the strings must keep the order of
        // AfterSongEnd and cover each of its values.
        static const char* const names[] = {"stay", "sleepStopped", "nextSong", "queueEnded"};
        co_return record(QStringLiteral("after end ") + QLatin1String(names[int(step)]));
    }
    QCoro::Task<> play(bool restart = false) override
    {
        playing = true;
        co_return record(restart ? QStringLiteral("play restart") : QStringLiteral("play"));
    }
    QCoro::Task<> pause() override
    {
        playing = false;
        co_return record(QStringLiteral("pause"));
    }
    QCoro::Task<> playOrPause() override
    {
        playing = !playing;
        co_return record(QStringLiteral("playOrPause"));
    }
    QCoro::Task<> stop() override
    {
        playing = false;
        co_return record(QStringLiteral("stop"));
    }
    QCoro::Task<> seek(PlaybackDuration position) override
    {
        at = position;
        co_return record(QStringLiteral("seek ") + printedDuration(position));
    }
    QCoro::Task<> setVolume(double volume) override
    {
        co_return record(QStringLiteral("volume ") + printedDouble(volume));
    }
    QCoro::Task<> setMuted(bool muted) override
    {
        co_return record(muted ? QStringLiteral("mute") : QStringLiteral("unmute"));
    }
    QCoro::Task<> fadeOut(bool fade = false) override
    {
        co_return record(fade ? QStringLiteral("fadeOut fade") : QStringLiteral("fadeOut"));
    }
    QCoro::Task<bool> activate(OutputDevice) override
    {
        // Logged before the result is given, so a refused activation also shows up in `calls`.
        record(QStringLiteral("activate"));
        co_return activates;
    }
    QCoro::Task<> deactivate() override
    {
        playing = false;
        co_return record(QStringLiteral("deactivate"));
    }
    QCoro::Task<QList<OutputDevice>> searchDevices() override { co_return outputChoices(); }
    QList<OutputDevice> outputChoices() const override
    {
        // Built afresh from the type, so the device still reads as disconnected after activate().
        return {OutputDevice{m_type, ConnectingState::disconnected, printed(m_type), printed(m_type)}};
    }
    // Leaves no entry, so expected call lists need not mention replay gain.
    QCoro::Task<> setReplayGain(bool, bool, double) override { co_return; }
    QCoro::Task<> setRate(double rate) override { co_return record(QStringLiteral("rate ") + printedDouble(rate)); }
    QCoro::Task<> setEngineProperty(QString name, QString value) override
    {
        // Logged without a leading word, as in "name=value".
        co_return record(name + QLatin1Char('=') + value);
    }

    bool isPlaying() const override { return playing; }
    PlaybackDuration position() const override { return at; }
    PlaybackDuration duration() const override { return length; }
    // Stays at 1.0 after setRate(), which logs the new rate and stores nothing.
    double rate() const override { return 1.0; }

private:
    void record(const QString& call) { calls << call; }
    PlayerType m_type;
    PlayerEventStream m_events;
};

} // namespace vantelo::test
