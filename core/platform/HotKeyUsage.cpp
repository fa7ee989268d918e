/*
 * Turns HID usages into X keysyms and names, by arithmetic for letters and by table for space and
 * arrows.
 */
#include "core/platform/HotKeyUsage.h"

namespace vantelo {

std::optional<HotKeyKeyName> keyForUsage(quint32 usage)
{
    if (usage >= 0x70004 && usage <= 0x7001D) { // a..z
        // Usages and letters both run consecutively: 0x70006 is offset 2, 'c', whose keysym 0x63
        // is its character code.
        const char letter = char('a' + (usage - 0x70004));
        return HotKeyKeyName{quint32(letter), QString(QLatin1Char(letter))};
    }
    switch (usage) {
    case 0x7002C: return HotKeyKeyName{0x20, QStringLiteral("space")};
    case 0x7004F: return HotKeyKeyName{0xff53, QStringLiteral("Right")};
    case 0x70050: return HotKeyKeyName{0xff51, QStringLiteral("Left")};
    case 0x70051: return HotKeyKeyName{0xff54, QStringLiteral("Down")};
    case 0x70052: return HotKeyKeyName{0xff52, QStringLiteral("Up")};
    default: return std::nullopt;
    }
}

} // namespace vantelo
