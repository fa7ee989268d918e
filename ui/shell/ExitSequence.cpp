/*
 * Runs the exit steps one after another as a coroutine, under an overlay whose guard lives in the
 * coroutine's frame. Steps that were not supplied are skipped.
 */
#include "ui/shell/ExitSequence.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "core/time/Delay.h"
#include "ui/widgets/panel/PanelController.h"

namespace vantelo {

namespace {

const Message kExiting{"exitingApp", "正在退出应用...", "正在退出應用...", "Saliendo de la app...", "Exiting app..."};

QCoro::Task<> runLogged(const std::function<QCoro::Task<>()>& step, const char* what)
{
    if (!step)
        co_return;
    try {
        // The step is called inside the try block as well as awaited there, so an exception thrown
        // before it returns a task is also logged and does not end the sequence.
        QCoro::Task<> task = step();
        co_await std::move(task);
    } catch (...) {
        logError(QStringLiteral("[exit] %1 failed: %2").arg(QLatin1String(what), errorText(std::current_exception())));
    }
}

} // namespace

QCoro::Task<> exitApp(PanelController& panels, ExitSteps steps)
{
    panels.closeTopRoute();
    // Stays up until the process ends.
    LoadingGuard loading = showLoading(kExiting.text());
    co_await runLogged(steps.stopPlayer, "stopping the player");
    co_await runLogged(steps.stopMediaSession, "stopping the media session");
    if (steps.requestProgressSave)
        steps.requestProgressSave();
    co_await delayFor(std::chrono::milliseconds(kExitDelayMilliseconds), &panels);
    if (steps.quit)
        steps.quit();
}

} // namespace vantelo
