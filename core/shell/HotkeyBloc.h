#pragma once

#include "core/bloc/Bloc.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/settings/HotKeyAction.h"

#include <QList>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <optional>

namespace vantelo {

enum class DataAction { add, remove };

// The global hot key of an action: Shift+Command plus its key, named after
// the action; none for none, popPage, pushPlayingPage and pushSearchPage.
std::optional<SystemHotKey> systemHotKeyFor(HotKeyAction action);
// "HotKeyAction.playOrPause", "DataAction.add".
QString printedHotKeyAction(HotKeyAction action);
QString printedDataAction(DataAction action);

struct RegisterSystemHotkeyEvent {
    QString toString() const { return QStringLiteral("RegisterSystemHotkeyEvent"); }
};
struct UpdateSystemHotkeyEvent {
    HotKeyAction hotKeyAction = HotKeyAction::none;
    DataAction dataAction = DataAction::add;
    QString toString() const;
};
struct ToggleHotkeyStatusEvent {
    bool disabled = false;
    QString toString() const;
};
struct PressSystemHotkeyEvent {
    HotKeyAction action = HotKeyAction::none;
    QString toString() const;
};
struct PressHotkeyEvent {
    HotKeyAction action = HotKeyAction::none;
    bool force = false;
    QString toString() const;
};
using HotkeyEvent = std::variant<RegisterSystemHotkeyEvent, UpdateSystemHotkeyEvent, ToggleHotkeyStatusEvent,
                                 PressSystemHotkeyEvent, PressHotkeyEvent>;

// The fields every hot-key state has.
struct HotkeyStateFields {
    HotKeyAction lastAction = HotKeyAction::none;
    bool disabled = false;                   // in-app hot keys switched off
    QList<HotKeyAction> systemHotkeyActions; // actions with a global hot key
    // Element-wise: Qt 6.4 compares two empty lists through a null pointer.
    bool operator==(const HotkeyStateFields& other) const
    {
        return lastAction == other.lastAction && disabled == other.disabled
               && std::equal(systemHotkeyActions.begin(), systemHotkeyActions.end(),
                             other.systemHotkeyActions.begin(), other.systemHotkeyActions.end());
    }
};
struct HotkeyInitial : HotkeyStateFields {
    QString toString() const;
    bool operator==(const HotkeyInitial&) const = default;
};
struct HotkeyPressed : HotkeyStateFields {
    QUuid pressId; // new for every press: two presses are two states
    QString toString() const;
    bool operator==(const HotkeyPressed&) const = default;
};
struct HotkeyConfigUpdated : HotkeyStateFields {
    QString toString() const;
    bool operator==(const HotkeyConfigUpdated&) const = default;
};
struct HotkeyStatusToggled : HotkeyStateFields {
    QString toString() const;
    bool operator==(const HotkeyStatusToggled&) const = default;
};
using HotkeyState = std::variant<HotkeyInitial, HotkeyPressed, HotkeyConfigUpdated, HotkeyStatusToggled>;

const HotkeyStateFields& hotkeyFields(const HotkeyState& state);

// Turns key presses into hot-key actions: menu and in-window presses (unless
// disabled while the user types, or forced), global hot-key presses (500 ms
// throttle, also while disabled), and the list of actions bound as global hot
// keys, which it registers with the platform and keeps in "desktop_settings".
// The shell carries out each HotkeyPressed.
class HotkeyBloc : public Bloc<HotkeyEvent, HotkeyState> {
    Q_OBJECT
public:
    using SaveActions = std::function<void(const QList<HotKeyAction>&)>;

    // `storedActions` and `saveActions`: the "systemHotkeyActions" of the
    // stored desktop settings.
    HotkeyBloc(GlobalHotkeys& hotkeys, QList<HotKeyAction> storedActions, SaveActions saveActions,
               QObject* parent = nullptr);

    const HotkeyStateFields& fields() const { return hotkeyFields(state()); }
    // Whether the platform binds global hot keys at all.
    bool systemHotkeysAvailable() const { return m_hotkeys.bindsKeys(); }

private:
    void press(HotKeyAction action);
    void registerHotKey(HotKeyAction action, const SystemHotKey& key);

    GlobalHotkeys& m_hotkeys;
    SaveActions m_saveActions;
};

} // namespace vantelo
