#pragma once

#include <memory>

class QQuickWindow;

namespace vantelo {

class AppStartupShell;
class AppRouter;
class PageShell;
class StateHolderRegistry;

// The start-up shell over the context's state holders: it hears every new
// state of AppBloc and of BackgroundTaskBloc (when that holder is provided)
// and starts its first-frame work once `window` has drawn its first frame.
std::unique_ptr<AppStartupShell> startStartupShell(StateHolderRegistry& holders, AppRouter& router, PageShell& shell,
                                                   QQuickWindow& window);

} // namespace vantelo
