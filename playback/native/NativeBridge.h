#pragma once

#include "server/dlna/RsDlna.h"

#include <QCoroTask>
#include <memory>
#include <stdexcept>

namespace vantelo {

// The entry to the native services (the DLNA control point): the application
// context owns the run's one, initialised once at start-up; every operation
// before that fails and does nothing.
class NativeBridge {
public:
    // Once per bridge; a second call fails.
    QCoro::Task<> initNativeBridge();
    bool isInitialized() const { return m_initialized; }

    // A control point; fails before initNativeBridge.
    std::shared_ptr<RsDlna> dlnaCreate(DlnaSearchOptions options = {}) const;

    // Throws the uninitialised error unless initNativeBridge has completed.
    void requireInitialized() const;

private:
    bool m_initialized = false;
};

} // namespace vantelo
