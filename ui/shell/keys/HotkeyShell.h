#pragma once

#include "core/async/Lifetime.h"
#include "core/settings/HotKeyAction.h"

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace vantelo {

class HotkeyBloc;

// The one place hot-key presses become actions: every HotkeyPressed of the
// hot-key holder (global keys, menu items, in-window keys, the lyric strip's
// buttons) runs `runAction` with its action. Listens while the shell lives;
// an action still waiting when the shell goes is not resumed into it.
class HotkeyShell : public QObject {
    Q_OBJECT
public:
    using RunAction = std::function<QCoro::Task<>(HotKeyAction)>;

    HotkeyShell(HotkeyBloc& hotkeys, RunAction runAction, QObject* parent = nullptr);

private:
    RunAction m_runAction;
    Lifetime m_lifetime;
};

} // namespace vantelo
