#pragma once

#include "server/proxy/ByteStream.h"

#include <QByteArray>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantelo {

// What a caching source gives the proxy for one request.
struct StreamSourceResponse {
    bool rangeRequestsSupported = false;
    std::optional<qint64> sourceLength;  // the whole song's size, when known and a start was asked
    std::optional<qint64> contentLength; // bytes the stream delivers, when known
    std::optional<qint64> offset;        // first byte delivered; none for a whole-file answer
    QByteArray contentType;
    std::unique_ptr<ByteStream> stream;
};

// A request whose start lies at or past the song's end; answered 416 with
// "bytes */" and the length.
class RangeNotSatisfiable : public std::runtime_error {
public:
    explicit RangeNotSatisfiable(qint64 length)
        : std::runtime_error("Range Not Satisfiable"), m_length(length)
    {
    }
    qint64 length() const { return m_length; }

private:
    qint64 m_length;
};

} // namespace vantelo
