// Threads that use a loaded library's thread-local storage are alive when the leak checker
// runs at exit. Where one thread's dynamic block sits 16 bytes into a page, the address
// checker's guess at the block's bounds reads its allocator's header; the check must still give
// its verdict: nothing leaked, or, asked with "leak", the one block planted.
#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using HoldFunction = void* (*)();

HoldFunction gHold = nullptr;
pthread_mutex_t gLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t gChanged = PTHREAD_COND_INITIALIZER;
int gStarted = 0;
bool gPlacedAtSixteen = false;

void* HoldAndWait(void*) {
    const auto slot = reinterpret_cast<std::uintptr_t>(gHold());
    pthread_mutex_lock(&gLock);
    gPlacedAtSixteen = gPlacedAtSixteen || slot % 4096 == 16;
    ++gStarted;
    pthread_cond_broadcast(&gChanged);
    // Never woken: the thread is alive at exit, when its storage is scanned.
    for (;;) pthread_cond_wait(&gChanged, &gLock);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <holder library> [leak]\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    gHold = reinterpret_cast<HoldFunction>(dlsym(library, "HoldABlock"));
    if (gHold == nullptr) {
        std::fprintf(stderr, "no HoldABlock in %s\n", argv[1]);
        return 2;
    }
    gHold();
    // A fresh thread's first small block is the first of a page of its own; a few more threads
    // make sure of one such block.
    constexpr int kThreads = 64;
    for (int made = 0; made < kThreads; ++made) {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, HoldAndWait, nullptr) != 0) {
            std::fprintf(stderr, "cannot start a thread\n");
            return 2;
        }
        pthread_mutex_lock(&gLock);
        while (gStarted <= made) pthread_cond_wait(&gChanged, &gLock);
        const bool placed = gPlacedAtSixteen;
        pthread_mutex_unlock(&gLock);
        if (placed) break;
    }
    if (!gPlacedAtSixteen) {
        std::fprintf(stderr, "no thread's block sat 16 bytes into a page: the case was not made\n");
        return 3;
    }
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
        void* planted = std::malloc(555);
        std::memset(planted, 1, 555);
        planted = nullptr;
    }
    std::printf("threads holding their blocks are alive at exit\n");
    std::fflush(stdout);
    std::exit(0);
}
