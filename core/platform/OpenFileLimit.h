#pragma once

namespace vantelo {

// Raises this process's soft limit of open files to its hard limit, so that
// many connections (or a flood of them) cannot leave the main loop without a
// descriptor for its own pipes and files. Called first thing at start-up.
void raiseOpenFileLimit();

} // namespace vantelo
