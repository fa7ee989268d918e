#pragma once

// The argument that makes the benchmark program the Subsonic fake of the
// sync benchmark, serving the big library on loopback from its own process.
inline constexpr char kSubsonicFakeFlag[] = "--subsonic-fake-server";

// Serves the sync benchmark's library as the Subsonic fake (user alice),
// prints its address on one line and answers until the process ends.
int runSubsonicFakeServer();
