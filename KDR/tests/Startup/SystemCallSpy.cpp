/*
 * Defines fsync and readdir in the test program, so calls bound to these definitions come here
 * before they reach the C library. Both look at one shared Spy, which the functions in
 * SystemCallSpy arm and reset() clears. What is not refused goes on to the real call, found once
 * with dlsym. Nothing here locks the Spy, so arm it while no other thread flushes or lists.
 */
#include "SystemCallSpy.h"

#include <cerrno>
#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

namespace {

struct Spy {
    bool recording = false;
    std::vector<std::string> flushed;
    std::string actionSuffix;
    std::function<void()> action;
    std::string refusedSuffix;
    int refusal = 0;
    std::string failingFolder;
    int entriesBeforeFailure = 0;
    int failure = 0;
};

Spy& spy() {
    static Spy instance;
    return instance;
}

// readlink writes no terminating zero, so the text is cut by the returned length. A failed lookup
// gives an empty path.
std::string pathOf(int fd) {
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    Spy& state = spy();
    if (state.recording || state.action || !state.refusedSuffix.empty()) {
        const std::string path = pathOf(fd);
        // The refusal is used up here and returns first, so a refused flush is not recorded and
        // runs no action.
        if (!state.refusedSuffix.empty() && endsWith(path, state.refusedSuffix)) {
            state.refusedSuffix.clear();
            errno = state.refusal;
            return -1;
        }
        if (state.action && endsWith(path, state.actionSuffix)) {
            // Taken out of the Spy before it runs, so a flush made inside the action does not
            // start it again.
            const std::function<void()> action = std::move(state.action);
            state.action = nullptr;
            action();
        }
        if (state.recording) {
            state.flushed.push_back(path);
        }
    }
    return real(fd);
}

extern "C" struct dirent* readdir(DIR* dir) {
    static const auto real = reinterpret_cast<struct dirent* (*)(DIR*)>(dlsym(RTLD_NEXT, "readdir"));
    Spy& state = spy();
    if (!state.failingFolder.empty() && pathOf(dirfd(dir)) == state.failingFolder) {
        // With 2 entries, two calls pass and the third fails. The count stays at 0, so later calls
        // fail too until the spy is rearmed or reset.
        if (state.entriesBeforeFailure == 0) {
            errno = state.failure;
            return nullptr;
        }
        --state.entriesBeforeFailure;
    }
    return real(dir);
}

namespace KDRTest {

namespace SystemCallSpy {

void recordFlushes() {
    spy().recording = true;
    spy().flushed.clear();
}

std::vector<std::string> flushes() { return spy().flushed; }

void beforeFlushOf(const std::string& suffix, std::function<void()> action) {
    spy().actionSuffix = suffix;
    spy().action = std::move(action);
}

void failFlushOf(const std::string& suffix, int error) {
    spy().refusedSuffix = suffix;
    spy().refusal = error;
}

void failListing(const std::string& path, int entries, int error) {
    spy().failingFolder = path;
    spy().entriesBeforeFailure = entries;
    spy().failure = error;
}

void reset() { spy() = Spy(); }

}  // namespace SystemCallSpy

}  // namespace KDRTest
