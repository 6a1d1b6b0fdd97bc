#include "app/OneMallocArena.h"

// Any C library header says which library it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ShareOneMallocArena() {
#if defined(__GLIBC__)
    // Refused only for a value out of range, which 1 is not.
    static_cast<void>(mallopt(M_ARENA_MAX, 1));
#endif
}
