#pragma once

// The argument that makes the benchmark program the flicked albums window.
inline constexpr char kAlbumFlickChildFlag[] = "--album-flick-child";

// Shows the album grid over the benchmark library on $DISPLAY, flicks it
// down through 5,000 albums (fewer when the library has fewer) and prints
// the figures of `flickFiguresLine`.
int runAlbumFlickChild();
