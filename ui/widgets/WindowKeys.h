#pragma once

#include "core/settings/HotKeyAction.h"

#include <QKeyCombination>
#include <QString>
#include <optional>

namespace vantelo {

// The keys the main window binds to hot-key actions: the Play Control menu's
// shortcuts, Close Window and the window's own keys. The menu, the window and
// the shortcuts page all read them here, so the page lists what is bound.
// None for an action without an in-window key.
std::optional<QKeyCombination> windowKeyOf(HotKeyAction action);

// A key as the shortcuts page prints it: modifiers and key separated by single
// spaces ("Ctrl ←", "Alt Space"), Space as `spaceText`, the search key as "🔍".
QString windowKeyText(QKeyCombination key, const QString& spaceText);

// A desktop hot-key trigger ("SHIFT+LOGO+space") printed the same way:
// "⇧ Super Space"; empty for an empty trigger.
QString triggerKeyText(const QString& trigger, const QString& spaceText);

} // namespace vantelo
