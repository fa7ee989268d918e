/*
 * Computes the rewind position from the current setting; the section must be loaded, since get()
 * throws otherwise.
 */
#include "core/settings/Rewind.h"

#include "core/settings/OtherSettings.h"

#include <algorithm>

namespace vantelo {

std::chrono::milliseconds rewindTarget(SectionHolder<OtherSettings>& other, std::chrono::milliseconds position)
{
    const std::chrono::milliseconds target = position - std::chrono::seconds(other.get().rewindSeconds.value());
    // At 10 s with 15 s to rewind, -5 s becomes 0.
    return std::max(target, std::chrono::milliseconds(0));
}

} // namespace vantelo
