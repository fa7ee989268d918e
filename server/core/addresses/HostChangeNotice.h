#pragma once

namespace vantelo {

// Told to the device record's host-change listener whenever a client's
// address in use is chosen or switched.
struct HostChangeNotice {
    // The address in use is the main line (index 0).
    bool isFirst = false;
};

} // namespace vantelo
