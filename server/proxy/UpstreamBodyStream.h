#pragma once

#include "server/proxy/ByteStream.h"

#include <memory>

namespace vantelo {

class HttpStream;

// The body of a ranged upstream reply, pulled as the proxy's client takes it:
// the reply's read buffer is bounded, so a slow client slows the upstream
// instead of filling memory. A body shorter than its announced length is a
// failure, and so is an upstream that falls silent while the client waits
// for bytes (the reply's idle time-out). Destroying the stream cancels the
// upstream request.
class UpstreamBodyStream final : public ByteStream {
    Q_OBJECT
public:
    static constexpr qint64 kReadBuffer = 1 << 20;

    explicit UpstreamBodyStream(std::unique_ptr<HttpStream> body);
    ~UpstreamBodyStream() override;

protected:
    QByteArray readAvailable(qint64 maxBytes) override;
    bool isComplete() const override;
    std::optional<QString> failure() const override;

private:
    std::unique_ptr<HttpStream> m_body;
    std::optional<qint64> m_announced;
    qint64 m_delivered = 0;
};

} // namespace vantelo
