#pragma once

#include "model/records/ReplyReadError.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vantelo::fuzz {

// The Qt application every target runs in, made on the first call: user
// folders in a temporary folder, an in-memory secret store and the C numeric
// locale, as in the test programs.
void startApp();

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString textOf(const uint8_t* data, size_t size) { return QString::fromUtf8(bytesOf(data, size)); }

// Runs one read; a `Refusal` is the reader refusing the input, as it is
// documented to.
template <typename Refusal = ReplyReadError, typename Read>
void readOrRefuse(Read read)
{
    try {
        read();
    } catch (const Refusal&) {
    }
}

} // namespace vantelo::fuzz
