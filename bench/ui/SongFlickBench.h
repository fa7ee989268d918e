#pragma once

// The argument that makes the benchmark program the flicked songs window.
inline constexpr char kSongFlickChildFlag[] = "--song-flick-child";

// Shows the "songs" page over the benchmark library on $DISPLAY, flicks its
// list through 20,000 rows and prints "<frames> <p95 frame ms> <longest
// frame ms> <longest stall ms> <seconds> <scheduler wait of the longest
// stall, ms> <longest own stall ms>" (see StallProbe).
int runSongFlickChild();
