/*
 * Opens libmpv at run time and fills a table of function pointers that the engine calls instead of
 * linked symbols. The first request does the work and its outcome, table or null, is kept for the
 * process. A table is handed out only when every entry was found.
 */
#include "playback/mpv/MpvLibrary.h"

#include "core/logging/Log.h"

#include <QString>
#include <dlfcn.h>
#include <type_traits>

namespace vantelo {

namespace {

const MpvApi* resolveMpvLibrary()
{
    // The versioned names first: the bare one exists only with the development files.
    void* library = nullptr;
    for (const char* name : {"libmpv.so.2", "libmpv.so.1", "libmpv.so"}) {
        // RTLD_NOW makes a library with unresolved functions fail here instead of at some later
        // call; RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
        library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library)
            break;
    }
    if (!library) {
        logError(QStringLiteral("[player]媒体引擎库加载失败：") + QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    static MpvApi api;
    bool complete = true;
    const auto resolve = [library, &complete](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
        if (!entry) {
            // Resolving goes on after a miss, so one run logs all absent entry points.
            logError(QStringLiteral("[player]媒体引擎库缺少 ") + QString::fromLatin1(name));
            complete = false;
        }
    };
    resolve(api.create, "mpv_create");
    resolve(api.initialize, "mpv_initialize");
    resolve(api.terminateDestroy, "mpv_terminate_destroy");
    resolve(api.setOptionString, "mpv_set_option_string");
    resolve(api.requestLogMessages, "mpv_request_log_messages");
    resolve(api.observeProperty, "mpv_observe_property");
    resolve(api.setWakeupCallback, "mpv_set_wakeup_callback");
    resolve(api.waitEvent, "mpv_wait_event");
    resolve(api.commandAsync, "mpv_command_async");
    resolve(api.setProperty, "mpv_set_property");
    resolve(api.setPropertyAsync, "mpv_set_property_async");
    // The library stays loaded for the rest of the run: engines may come and go.
    return complete ? &api : nullptr;
}

} // namespace

const MpvApi* loadMpvLibrary()
{
    // Initialising a local static is thread-safe and happens once, so a failed load is not retried
    // either.
    static const MpvApi* const api = resolveMpvLibrary();
    return api;
}

} // namespace vantelo
