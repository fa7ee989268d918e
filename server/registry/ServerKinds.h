#pragma once

namespace vantelo {

class ServerApiFactories;

// Installs the client of every server kind in `factories`; before a device
// record is attached, so its servers get their clients.
void installServerApis(ServerApiFactories& factories);

} // namespace vantelo
