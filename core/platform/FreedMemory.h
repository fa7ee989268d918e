#pragma once

namespace vantelo {

// Hands the heap's free pages back to the system. The allocator keeps what a
// burst of work freed (a flood of connections, say) for later reuse, so the
// process would stay that large; called after such a burst, not routinely,
// since it walks the whole heap.
void returnFreedMemory();

// Caps the allocator's arenas at two. By default each thread that allocates
// may get an arena of its own (up to eight per core), and what it frees
// stays there: tens of megabytes held for threads that worked once (the
// sync's, image decoding, the media engine's). Called first thing at
// start-up, before any thread starts.
void limitAllocatorArenas();

// Fixes the sizes at which the allocator maps a block of its own (128 kB)
// and hands the heap's free top back (128 kB). Left alone, the first large
// block freed (a decoded picture, a page of rows) raises both up to 32 MB,
// after which such blocks are carved from the heap and their space stays
// there, scattered, long after they are freed. Called at start-up.
void fixAllocatorThresholds();

} // namespace vantelo
