#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can
// tell whether a warm frame allocates.

namespace vx::bench {

// Every allocation of the process.
long long allocations_so_far();
// Of those, the ones made by code loaded at run time (the OpenGL driver and
// the other system back ends opened by name), not by the program or the
// libraries it was linked with.
long long driver_allocations_so_far();
// Also apart from the program's: the ones made by the X window system's
// client libraries, which the driver asks for the display server's replies.
long long window_system_allocations_so_far();
// The bytes asked for by every allocation of the process (a reallocation
// counts its new size).
long long allocated_bytes_so_far();
// Blocks handed back to the heap (every free and delete of a block).
long long frees_so_far();

}  // namespace vx::bench
