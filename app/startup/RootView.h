#pragma once

#include <functional>
#include <memory>

class QQuickWindow;

namespace vantelo {

class AppContext;

// What puts the application on screen: it builds the root window over the
// context's state holders and services, and keeps whatever renders it alive
// until it is destroyed.
// The screens provide it; start-up only asks for it at the step that shows
// the window.
class RootView {
public:
    virtual ~RootView() = default;

    // The root window, or null when it could not be built.
    virtual QQuickWindow* load(AppContext& context) = 0;
    // Start-up has made the server clients after the first frame (or could
    // not): what needs them may start.
    virtual void serverClientsReady() {}
};

using RootViewFactory = std::function<std::unique_ptr<RootView>()>;

} // namespace vantelo
