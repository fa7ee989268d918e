#pragma once

#include <chrono>

namespace vantelo {

// Where the rewind action seeks to: "rewindSeconds" before `position`, never before 0.
std::chrono::milliseconds rewindTarget(std::chrono::milliseconds position);

} // namespace vantelo
