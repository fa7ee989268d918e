#pragma once

#include "core/native/MethodChannel.h"

#include <functional>

namespace vantelo {

// The inbound channel "cn.kestrelo.vt_utils" through which host-side code may
// send home-widget actions, like events, overlay-lyrics changes and media
// browsing queries. Every call is read and its arguments type-checked, and
// every call is answered with null: nothing here changes the application and
// no item source stands behind the queries. A call whose arguments are wrong
// is reported on the debug console ("Error Occurred: ...") and still answered
// with null; the host never gets an error reply.
class NativeChannelProtocol {
public:
    static constexpr const char* kChannelName = "cn.kestrelo.vt_utils";

    NativeChannelProtocol();

    static QCoro::Task<QVariant> handleNativeCall(MethodCall call);

    // Where the "Error Occurred" reports go; the debug console by default.
    static void setDebugPrinter(std::function<void(const QString&)> printer);

private:
    MethodChannel m_channel;
};

} // namespace vantelo
