#pragma once

#include <memory>

namespace vantelo {

class HttpStream;

// Cancels one song download: before its reply arrives the download gives up
// once the reply is in; afterwards the body transfer itself is ended. Copies
// share the mark; a new handle starts uncancelled.
class DownloadCancelHandle {
public:
    void cancel();
    bool isCancelled() const { return m_state->cancelled; }

    // The transfer a cancel ends from now on; nullptr when it is over.
    void attach(HttpStream* stream) { m_state->stream = stream; }

private:
    struct State {
        bool cancelled = false;
        HttpStream* stream = nullptr;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vantelo
