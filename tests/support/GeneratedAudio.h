/*
 * Builds a whole WAV file in memory, header first and then the interleaved samples, so tests need
 * no audio file on disk.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cmath>

namespace vantelo::test {

// A PCM WAV file of a 440 Hz tone: 16-bit samples, `channels` channels.
inline QByteArray generatedWav(double seconds, int sampleRate = 44100, int channels = 2)
{
    const qint32 frames = qint32(seconds * sampleRate);
    // Two bytes per sample: one second at 44100 Hz in stereo gives 176400 bytes.
    const qint32 dataSize = frames * channels * 2;
    QByteArray wav;
    auto put32 = [&wav](quint32 value) { wav.append(reinterpret_cast<const char*>(&value), 4); };
    auto put16 = [&wav](quint16 value) { wav.append(reinterpret_cast<const char*>(&value), 2); };
    // The lambdas copy the host's byte order, and WAV fields are little-endian.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    wav.append("RIFF");
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // heading, then the samples.
    put32(quint32(36 + dataSize));
    wav.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(quint16(channels));
    put32(quint32(sampleRate));
    put32(quint32(sampleRate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    wav.append("data");
    put32(quint32(dataSize));
    wav.reserve(wav.size() + dataSize);
    for (qint32 frame = 0; frame < frames; ++frame) {
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440.0 * frame / sampleRate));
        for (int channel = 0; channel < channels; ++channel)
            put16(quint16(sample));
    }
    return wav;
}

} // namespace vantelo::test
