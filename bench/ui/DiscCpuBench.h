#pragma once

// The argument that makes the benchmark program one measured disc window.
inline constexpr char kDiscCpuChildFlag[] = "--disc-cpu-child";

// Shows the disc in the state given by `stateArgument` on $DISPLAY and prints
// "<process CPU seconds> <frames drawn>" over the measured time.
int runDiscCpuChild(const char* stateArgument);
