#pragma once

#include <QCoroTask>
#include <functional>

namespace vantelo {

class PanelController;

// What leaving the application stops and saves, in this order.
struct ExitSteps {
    std::function<QCoro::Task<>()> stopPlayer;        // the current back end
    std::function<QCoro::Task<>()> stopMediaSession;  // the system's now-playing session
    std::function<void()> requestProgressSave;        // debounced by the play queue (1 s)
    std::function<void()> quit;                       // ends the application
};

// The delay between the save request and the end, past the save's debounce.
inline constexpr int kExitDelayMilliseconds = 1300;

// Closes the top panel, shows "Exiting app...", stops playback and the media
// session, asks for the progress save and quits 1,300 ms later. A stop that
// fails is logged and the sequence goes on: the progress is still saved and
// the application still ends (it would otherwise hang under the overlay).
QCoro::Task<> exitApp(PanelController& panels, ExitSteps steps);

} // namespace vantelo
