#pragma once

#include <QFile>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantelo::test {

// What the engine's "pcm" output wrote: the WAV header's sample form and the
// samples of the first channel, scaled to -1.0 … 1.0.
struct PcmCapture {
    int formatTag = 0; // 1 integer PCM, 3 floating point (the sub-format of an extensible header)
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<double> samples;

    bool isValid() const { return sampleRate > 0 && bitsPerSample > 0; }

    // The largest absolute sample in each window of `ms` milliseconds.
    std::vector<double> peaks(int ms) const
    {
        const size_t window = std::max<size_t>(1, size_t(sampleRate) * size_t(ms) / 1000);
        std::vector<double> result;
        for (size_t start = 0; start < samples.size(); start += window) {
            double peak = 0;
            for (size_t i = start; i < std::min(samples.size(), start + window); ++i)
                peak = std::max(peak, std::abs(samples[i]));
            result.push_back(peak);
        }
        return result;
    }
    double meanAmplitude(size_t from = 0, size_t to = SIZE_MAX) const
    {
        to = std::min(to, samples.size());
        double sum = 0;
        for (size_t i = from; i < to; ++i)
            sum += std::abs(samples[i]);
        return to > from ? sum / double(to - from) : 0;
    }
    double peak(size_t from = 0, size_t to = SIZE_MAX) const
    {
        to = std::min(to, samples.size());
        double result = 0;
        for (size_t i = from; i < to; ++i)
            result = std::max(result, std::abs(samples[i]));
        return result;
    }
};

// Reads a WAV file chunk by chunk (the engine writes an extensible "fmt "
// chunk); the data runs to the end of the file whatever its length field says.
inline PcmCapture readPcmCapture(const QString& path)
{
    PcmCapture capture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return capture;
    const QByteArray bytes = file.readAll();
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return capture;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            capture.formatTag = u16(body);
            capture.channels = u16(body + 2);
            capture.sampleRate = int(u32(body + 4));
            capture.bitsPerSample = u16(body + 14);
            if (capture.formatTag == 0xFFFE && body + 26 <= bytes.size())
                capture.formatTag = u16(body + 24);
        } else if (id == "data" && capture.isValid()) {
            const int width = capture.bitsPerSample / 8;
            const qsizetype frame = qsizetype(width) * std::max(1, capture.channels);
            for (qsizetype p = body; p + frame <= bytes.size(); p += frame) {
                const char* s = bytes.constData() + p;
                double value = 0;
                if (capture.formatTag == 3 && width == 4) {
                    float f;
                    std::memcpy(&f, s, 4);
                    value = f;
                } else if (width == 1) {
                    value = (quint8(*s) - 128) / 128.0;
                } else if (width == 2) {
                    value = qFromLittleEndian<qint16>(s) / 32768.0;
                } else if (width == 4) {
                    value = qFromLittleEndian<qint32>(s) / 2147483648.0;
                }
                capture.samples.push_back(value);
            }
            break;
        }
        at = body + size + (size & 1);
    }
    return capture;
}

// Headerless signed 16-bit mono samples (the engine appending to one file
// across songs, even when it reopens its output between them).
inline PcmCapture readRawPcm16(const QString& path, int sampleRate)
{
    PcmCapture capture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return capture;
    const QByteArray bytes = file.readAll();
    capture.formatTag = 1;
    capture.channels = 1;
    capture.sampleRate = sampleRate;
    capture.bitsPerSample = 16;
    for (qsizetype p = 0; p + 2 <= bytes.size(); p += 2)
        capture.samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + p) / 32768.0);
    return capture;
}

} // namespace vantelo::test
