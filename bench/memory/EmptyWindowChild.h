#pragma once

// The argument that makes the benchmark program an empty Qt Quick window:
// the baseline the real program's resident memory is measured against.
inline constexpr char kEmptyWindowFlag[] = "--empty-quick-window";

// Shows an empty 1000x600 Qt Quick window with the Controls module loaded on
// $DISPLAY, prints "ready" once it is exposed and runs until terminated.
int runEmptyQuickWindow();
