#pragma once

#include <mpv/client.h>

namespace vantelo {

// The libmpv entry points the engine uses, resolved from the library loaded
// at run time: linking it would make the dynamic loader map libmpv and its
// many dependencies before the program's first line runs.
struct MpvApi {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminateDestroy;
    decltype(&::mpv_set_option_string) setOptionString;
    decltype(&::mpv_request_log_messages) requestLogMessages;
    decltype(&::mpv_observe_property) observeProperty;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback;
    decltype(&::mpv_wait_event) waitEvent;
    decltype(&::mpv_command_async) commandAsync;
    decltype(&::mpv_set_property) setProperty;
    decltype(&::mpv_set_property_async) setPropertyAsync;
};

// Loads libmpv once per process (any thread; concurrent callers wait for the
// first) and returns its entry points; null when it cannot be loaded or
// lacks one of them, which is logged once.
const MpvApi* loadMpvLibrary();

} // namespace vantelo
