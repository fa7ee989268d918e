#pragma once

// The argument that makes the benchmark program the Subsonic fake of the
// sync benchmark, serving the big library on loopback from its own process.
inline constexpr char kSubsonicFakeFlag[] = "--subsonic-fake-server";

// Serves a sync benchmark's library as the Subsonic fake (user alice),
// prints its address on one line and answers until the process ends.
// `mode` picks the library and the server's ways: empty for the big library
// of the full sync, else one of the password-only servers of that benchmark.
int runSubsonicFakeServer(const char* mode);
