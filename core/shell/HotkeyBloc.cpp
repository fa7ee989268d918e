/*
 * Turns hot-key events into states and keeps the platform's global hot keys in step with the list
 * of bound actions. In-window and global presses both end in press(), which publishes a
 * HotkeyPressed state. Each new state starts as a copy of the current shared fields, so a change
 * to one field keeps the others. The actions passed to the constructor are only remembered; they
 * reach the platform when a RegisterSystemHotkeyEvent is handled.
 */
#include "core/shell/HotkeyBloc.h"

#include "core/logging/Log.h"

#include <exception>

namespace vantelo {

namespace {

// The hot-key states print without a blank before the closing brace.
QString hotkeyStateText(const char* name, const HotkeyStateFields& fields)
{
    return QString::fromLatin1(name) + QStringLiteral(" { lastAction: ") + printedHotKeyAction(fields.lastAction)
           + QStringLiteral(", disabled: ") + printed(fields.disabled) + QStringLiteral("}");
}

} // namespace

std::optional<SystemHotKey> systemHotKeyFor(HotKeyAction action)
{
    // The codes are USB HID usages: the upper 16 bits hold the keyboard page 0x07 and the lower 16
    // bits the key, so Space is page 0x07, key 0x2C.
    quint32 usage = 0;
    switch (action) {
    case HotKeyAction::playOrPause: usage = 0x7002C; break;   // Space
    case HotKeyAction::next: usage = 0x7004F; break;          // Right arrow
    case HotKeyAction::previous: usage = 0x70050; break;      // Left arrow
    case HotKeyAction::volumeUp: usage = 0x70052; break;      // Up arrow
    case HotKeyAction::volumeDown: usage = 0x70051; break;    // Down arrow
    case HotKeyAction::likeOrDislike: usage = 0x7000F; break; // L
    case HotKeyAction::miniMode: usage = 0x70010; break;      // M
    case HotKeyAction::closeWindow: usage = 0x7001A; break;   // W
    // An empty result marks an action that has no global key; the event handlers below skip such
    // actions.
    default: return std::nullopt;
    }
    // Depends on the action alone, so removing a hot key can rebuild the same identifier and usage
    // that were used to register it.
    return SystemHotKey{enumName(action), usage};
}

QString printedHotKeyAction(HotKeyAction action) { return QStringLiteral("HotKeyAction.") + enumName(action); }

QString printedDataAction(DataAction action)
{
    return action == DataAction::add ? QStringLiteral("DataAction.add") : QStringLiteral("DataAction.remove");
}

QString UpdateSystemHotkeyEvent::toString() const
{
    return QStringLiteral("UpdateSystemHotkeyEvent { hotKeyAction: ") + printedHotKeyAction(hotKeyAction)
           + QStringLiteral(", dataAction: ") + printedDataAction(dataAction) + QStringLiteral(" }");
}

QString ToggleHotkeyStatusEvent::toString() const
{
    return TextForm(QStringLiteral("ToggleHotkeyStatusEvent")).field(u"disabled", disabled);
}

QString PressSystemHotkeyEvent::toString() const
{
    return QStringLiteral("PressSystemHotkeyEvent { action: ") + printedHotKeyAction(action) + QStringLiteral(" }");
}

QString PressHotkeyEvent::toString() const
{
    // The force flag is not printed, so a forced press reads the same as an ordinary one.
    return QStringLiteral("PressHotkeyEvent { action: ") + printedHotKeyAction(action) + QStringLiteral(" }");
}

QString HotkeyInitial::toString() const { return hotkeyStateText("HotkeyInitial", *this); }
QString HotkeyPressed::toString() const { return hotkeyStateText("HotkeyPressed", *this); }
QString HotkeyConfigUpdated::toString() const { return hotkeyStateText("HotkeyConfigUpdated", *this); }
QString HotkeyStatusToggled::toString() const { return hotkeyStateText("HotkeyStatusToggled", *this); }

const HotkeyStateFields& hotkeyFields(const HotkeyState& state)
{
    // Works because each state type derives from HotkeyStateFields. The explicit return type keeps
    // this a reference into the given state instead of a copy, so the result must not outlive that
    // state.
    return std::visit([](const auto& s) -> const HotkeyStateFields& { return s; }, state);
}

HotkeyBloc::HotkeyBloc(GlobalHotkeys& hotkeys, QList<HotKeyAction> storedActions, SaveActions saveActions,
                       QObject* parent)
    : Bloc(QStringLiteral("HotkeyBloc: "), HotkeyInitial{{HotKeyAction::none, false, std::move(storedActions)}},
           parent),
      m_hotkeys(hotkeys), m_saveActions(std::move(saveActions))
{
    on<PressHotkeyEvent>([this](const PressHotkeyEvent& event) {
        if (event.action == HotKeyAction::none)
            return;
        // A forced press gets through even while in-app hot keys are disabled.
        if (event.force || !fields().disabled)
            press(event.action);
    });
    // Global hot keys work while in-app ones are disabled.
    on<PressSystemHotkeyEvent>(
        [this](const PressSystemHotkeyEvent& event) {
            if (event.action != HotKeyAction::none)
                press(event.action);
        },
        throttleEvents());
    on<ToggleHotkeyStatusEvent>([this](const ToggleHotkeyStatusEvent& event) {
        // Copies the shared fields, so the last action and the bound actions survive the toggle.
        HotkeyStatusToggled next{fields()};
        next.disabled = event.disabled;
        emitState(next);
    });
    on<UpdateSystemHotkeyEvent>([this](const UpdateSystemHotkeyEvent& event) {
        // Looked up before anything changes: an action without a global key leaves the list, the
        // saved settings and the platform untouched.
        const std::optional<SystemHotKey> key = systemHotKeyFor(event.hotKeyAction);
        if (!key)
            return;
        // Works on a copy, because the current state is replaced only by emitState below.
        QList<HotKeyAction> actions = fields().systemHotkeyActions;
        if (event.dataAction == DataAction::add)
            actions.append(event.hotKeyAction);
        else
            actions.removeAll(event.hotKeyAction);
        // Calling an empty std::function would throw, so a bloc built without a save callback
        // skips this step.
        if (m_saveActions)
            m_saveActions(actions);
        if (event.dataAction == DataAction::add)
            registerHotKey(event.hotKeyAction, *key);
        else
            m_hotkeys.unregisterHotKey(*key);
        HotkeyConfigUpdated next{fields()};
        next.systemHotkeyActions = actions;
        emitState(next);
    });
    on<RegisterSystemHotkeyEvent>([this](const RegisterSystemHotkeyEvent&) {
        int count = 0;
        for (HotKeyAction action : fields().systemHotkeyActions) {
            const std::optional<SystemHotKey> key = systemHotKeyFor(action);
            // The stored list may name actions that have no global key; they are passed over
            // without a warning.
            if (!key)
                continue;
            // The window manager may own a combination (Shift+Super+Left):
            // the other keys still work.
            try {
                registerHotKey(action, *key);
                // Reached only if the registration did not throw: with three bound actions and one
                // refused, the log line below reports 2.
                ++count;
            } catch (const std::exception& error) {
                logWarning(QStringLiteral("系统热键注册失败 ") + key->identifier + QStringLiteral(": ")
                           + QString::fromUtf8(error.what()));
            }
        }
        logDebug(QStringLiteral("已注册 ") + QString::number(count) + QStringLiteral(" 个系统热键"));
    });
}

// Publishes the press without checking the disabled flag; the callers decide whether a press
// counts.
void HotkeyBloc::press(HotKeyAction action)
{
    HotkeyPressed next{fields(), {}};
    next.lastAction = action;
    next.pressId = QUuid::createUuid();
    emitState(next);
}

void HotkeyBloc::registerHotKey(HotKeyAction action, const SystemHotKey& key)
{
    // The callback is handed to the platform and may be called after this object is gone. The
    // QPointer then reads as null and the press is dropped.
    QPointer<HotkeyBloc> self(this);
    // Queues an event instead of calling press() directly, so that global presses pass through the
    // throttle set in the constructor.
    m_hotkeys.registerHotKey(key, [self, action] {
        if (self)
            self->add(PressSystemHotkeyEvent{action});
    });
}

} // namespace vantelo
