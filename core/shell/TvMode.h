#pragma once

namespace vantelo {

// Whether the television layouts are in use; fixed at start-up.
bool tvModeActive();
void setTvModeActive(bool active);

} // namespace vantelo
