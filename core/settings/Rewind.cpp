#include "core/settings/Rewind.h"

#include "core/settings/OtherSettings.h"

#include <algorithm>

namespace vantelo {

std::chrono::milliseconds rewindTarget(std::chrono::milliseconds position)
{
    const std::chrono::milliseconds target = position - std::chrono::seconds(otherSettings().rewindSeconds.value());
    return std::max(target, std::chrono::milliseconds(0));
}

} // namespace vantelo
