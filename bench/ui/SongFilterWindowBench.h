#pragma once

// The argument that makes the benchmark program the filtered songs window.
inline constexpr char kSongFilterChildFlag[] = "--song-filter-child";

// Shows the "songs" page over the benchmark library on $DISPLAY, hands its
// list one keyword after another (the moment the search field's quiet time
// ends) with the list scrolled down before each, and prints "<turns>
// <median ms to the results drawn> <longest ms to the results drawn> <median
// ms to the results in the model>".
int runSongFilterChild();
