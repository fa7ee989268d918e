#pragma once

namespace vantelo {

// Hands the heap's free pages back to the system. The allocator keeps what a
// burst of work freed (a flood of connections, say) for later reuse, so the
// process would stay that large; called after such a burst, not routinely,
// since it walks the whole heap.
void returnFreedMemory();

} // namespace vantelo
