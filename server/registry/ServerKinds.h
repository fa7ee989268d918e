#pragma once

namespace vantelo {

// Makes the client of every server kind known to the registry; before a
// device record is attached, so its servers get their clients.
void registerServerApis();

} // namespace vantelo
