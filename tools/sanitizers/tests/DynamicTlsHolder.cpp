// A library loaded at run time whose threads keep a heap block only in their own thread-local
// slot: the slot lives in a dynamic thread-local block that glibc allocates at a thread's first
// use, with the program's malloc.
#include <cstdlib>

namespace {
thread_local void* tHeld;
}

extern "C" __attribute__((visibility("default"))) void* HoldABlock() {
    tHeld = std::malloc(777);
    return &tHeld;
}
