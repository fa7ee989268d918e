#include "app/outcome/ShowOutcome.h"

#include "core/bus/AppEventBus.h"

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
            showErrorToast(notice.message);
            break;
        case Outcome::Kind::info:
            showInfoToast(text);
            break;
        }
    }
}

OutcomeListener::OutcomeListener(AppEventBus& bus)
{
    bus.eventsOfType<OutcomeEvent>().listen(this, [](const OutcomeEvent& event) { showOutcome(event.outcome); });
}

} // namespace vantelo
