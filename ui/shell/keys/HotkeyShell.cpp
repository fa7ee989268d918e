#include "ui/shell/keys/HotkeyShell.h"

#include "core/async/StartLogged.h"
#include "core/shell/HotkeyBloc.h"

namespace vantelo {

HotkeyShell::HotkeyShell(HotkeyBloc& hotkeys, RunAction runAction, QObject* parent)
    : QObject(parent), m_runAction(std::move(runAction))
{
    hotkeys.listen(this, [this](const HotkeyState& state) {
        // Only a press acts; the other states report settings changes.
        const auto* pressed = std::get_if<HotkeyPressed>(&state);
        if (!pressed || !m_runAction)
            return;
        startLogged(m_lifetime.guarded(m_runAction(pressed->lastAction)), "runHotKeyAction");
    });
}

} // namespace vantelo
