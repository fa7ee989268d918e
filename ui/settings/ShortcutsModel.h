#pragma once

#include "core/shell/HotkeyBloc.h"
#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind ShortcutsPage: the keys bound inside the window (listed only) and
// the system-wide hot keys with whether each is on in the hot-key holder's
// state, redrawn with each new state. A switch only asks the holder to add
// or remove its action; where the platform binds no global keys the switches
// are disabled. Key texts come from the bound keys: Ctrl and Alt inside the
// window, Shift+Super system-wide.
class ShortcutsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::HotkeyBloc* hotkeys READ hotkeys WRITE setHotkeys NOTIFY hotkeysChanged)
    Q_PROPERTY(QVariantList appShortcuts READ appShortcuts NOTIFY changed)
    Q_PROPERTY(QVariantList systemHotkeys READ systemHotkeys NOTIFY hotkeysChanged)
    Q_PROPERTY(bool systemHotkeysAvailable READ systemHotkeysAvailable NOTIFY hotkeysChanged)
public:
    explicit ShortcutsModel(QObject* parent = nullptr);

    HotkeyBloc* hotkeys() const { return m_hotkeys; }
    void setHotkeys(HotkeyBloc* hotkeys);

    // One {name, title, keys, icon} a row, in page order; `icon` names the
    // picture drawn for a key text (the search key), else empty.
    QVariantList appShortcuts() const;
    // One {name, title, keys, action, on} a row, in page order.
    QVariantList systemHotkeys() const;
    bool systemHotkeysAvailable() const;

    // Sends the holder an add (on) or remove (off) of the action's hot key.
    Q_INVOKABLE void setSystemHotkey(int action, bool on);

signals:
    void hotkeysChanged();

private:
    QPointer<HotkeyBloc> m_hotkeys;
    QMetaObject::Connection m_stateConnection;
};

} // namespace vantelo
