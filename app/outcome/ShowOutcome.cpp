/*
 * Turns outcomes and step counts into toasts and the loading overlay; an outcome published on the
 * bus takes the same path as one shown directly, because OutcomeListener passes it to showOutcome.
 */
#include "app/outcome/ShowOutcome.h"

#include "core/bus/AppEventBus.h"
#include "core/text/ToastCenter.h"

namespace vantelo {

void showOutcome(const Outcome& outcome)
{
    for (const Outcome::Notice& notice : outcome.notices()) {
        const QString text = notice.message.value_or(QString());
        switch (notice.kind) {
        case Outcome::Kind::success:
            showSuccessToast(text);
            break;
        case Outcome::Kind::warning:
            showWarningToast(text);
            break;
        case Outcome::Kind::error:
            // Gets the optional itself, so a missing message stays distinct from an empty one; the
            // other kinds get empty text.
            showErrorToast(notice.message);
            break;
        case Outcome::Kind::info:
            showInfoToast(text);
            break;
        }
    }
}

namespace {

QString stepText(qsizetype done, qsizetype count) { return QStringLiteral("%1/%2").arg(done).arg(count); }

// A count of zero or less gives 0.0 instead of a division by zero; 2 of 5 gives 0.4.
double stepFraction(qsizetype done, qsizetype count) { return count > 0 ? double(done) / double(count) : 0.0; }

} // namespace

void showLoadingStep(qsizetype done, qsizetype count)
{
    ToastCenter::instance().showLoading(stepText(done, count), stepFraction(done, count));
}

LoadingGuard openLoadingStep(qsizetype done, qsizetype count)
{
    return showLoading(stepText(done, count), stepFraction(done, count));
}

BusyScope loadingOverlayScope()
{
    // Nothing opens yet: the overlay opens when the returned function is called, and its guard
    // lives as long as a shared pointer to it.
    return [] { return std::make_shared<LoadingGuard>(showLoading()); };
}

OutcomeListener::OutcomeListener(AppEventBus& bus)
{
    bus.eventsOfType<OutcomeEvent>().listen(this, [](const OutcomeEvent& event) { showOutcome(event.outcome); });
}

} // namespace vantelo
