#pragma once

// The argument that makes the benchmark program write a start-up profile: a
// user folder (HOME and the XDG folders point into it) holding one configured
// server and a library of `benchSongCount()` songs, which the start-up time
// script copies into each launch's fresh profile.
inline constexpr char kStartupProfileFlag[] = "--startup-profile";

// Writes the profile into the folders QStandardPaths gives the application
// (the caller's environment chooses them); prints the song count.
int writeStartupProfile();
