#pragma once

#include "core/settings/OtherSettings.h"
#include "core/settings/SectionHolder.h"

#include <chrono>

namespace vantelo {

// Where the rewind action seeks to: "rewindSeconds" before `position`, never before 0.
std::chrono::milliseconds rewindTarget(SectionHolder<OtherSettings>& other, std::chrono::milliseconds position);

} // namespace vantelo
