#pragma once

namespace vantelo {

// Start-up of the server layer once the settings are loaded: the device
// record saves itself whenever its servers change, is attached to the
// registry (every server gets its client and the keep-alive starts), and a
// change of a server's address in use is announced on the application event
// bus. Throws when it cannot; start-up logs that and goes on.
void setUpMusicServerApi();

} // namespace vantelo
