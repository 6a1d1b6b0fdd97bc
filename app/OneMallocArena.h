#pragma once

// The C library gives each new thread that allocates its own heap ("arena"),
// some 100 KB and more a thread once touched. The calculator's threads (the
// toolkit's event reader and bus, the start-up's font reading, the history's
// index) allocate little and seldom at the same time, so they share the main
// heap instead. Call before the first thread starts; elsewhere than glibc it
// does nothing.
void ShareOneMallocArena();
