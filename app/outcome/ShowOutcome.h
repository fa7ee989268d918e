#pragma once

#include "core/text/Toasts.h"
#include "model/outcome/Outcome.h"

#include <QCoroTask>
#include <QObject>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantelo {

class AppEventBus;

// Shows an operation's outcome as its toast; nothing for Outcome::none().
void showOutcome(const Outcome& outcome);

// Shows step `done` of `count` ("2/5" and its fraction) in the open loading
// overlay; the overlay stays with its opener.
void showLoadingStep(qsizetype done, qsizetype count);
// Opens the loading overlay at step `done` of `count`.
LoadingGuard openLoadingStep(qsizetype done, qsizetype count);

// Awaits `task` and shows its outcome: for an operation started and not awaited (startLogged).
inline QCoro::Task<> showOutcomeWhenDone(QCoro::Task<Outcome> task)
{
    showOutcome(co_await std::move(task));
}

// Awaits `task`, shows its outcome and answers its value. For the view model
// that started the operation.
template<typename T>
QCoro::Task<T> withOutcomeShown(QCoro::Task<WithOutcome<T>> task)
{
    WithOutcome<T> answer = co_await std::move(task);
    showOutcome(answer.outcome);
    co_return std::move(answer.value);
}

// Awaits `task` and shows its outcome; answers it too (whether it failed).
inline QCoro::Task<Outcome> withOutcomeShown(QCoro::Task<Outcome> task)
{
    Outcome outcome = co_await std::move(task);
    showOutcome(outcome);
    co_return outcome;
}

// Runs the operation `start()` makes under the loading overlay: the overlay
// opens before the operation starts and closes when it ends, on every path
// (an exception, or the awaiting owner gone while the operation still runs),
// before its outcome is shown. `start` is kept until the operation ends.
//   co_await withOutcomeShown(underOverlay([&] { return deleteSongFiles(...); }));
template<typename Start>
std::invoke_result_t<Start&> underOverlay(Start start)
{
    const LoadingGuard loading = showLoading();
    co_return co_await start();
}

// Runs the operation `start(progress)` makes, where `progress` shows "done/count"
// with its fraction in the loading overlay: the overlay opens at the first
// step reported and closes when the operation ends, on every path.
template<typename Start>
std::invoke_result_t<Start&, StepProgress> underStepOverlay(Start start)
{
    std::optional<LoadingGuard> overlay;
    const StepProgress progress = [&overlay](qsizetype done, qsizetype count) {
        if (overlay)
            showLoadingStep(done, count);
        else
            overlay.emplace(openLoadingStep(done, count));
    };
    co_return co_await start(progress);
}

// The loading overlay, for an operation that opens it for one of its steps.
BusyScope loadingOverlayScope();

// The one listener that shows the outcomes published on the bus (OutcomeEvent)
// by operations no view model started. Lives as long as the application's bus.
class OutcomeListener : public QObject {
public:
    explicit OutcomeListener(AppEventBus& bus);
};

} // namespace vantelo
