#pragma once

#include <QString>
#include <optional>

namespace vantelo {

// How the desktop names one physical key of a hot key.
struct HotKeyKeyName {
    quint32 keysym = 0; // X keysym
    QString name;       // keysym name, as shortcut triggers spell it
};

// The key of a keyboard-page HID usage (0x7002C -> space); none for keys no
// hot key uses.
std::optional<HotKeyKeyName> keyForUsage(quint32 usage);

} // namespace vantelo
