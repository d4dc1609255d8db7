#pragma once

#include <cstdio>
#include <string>

namespace TestSupport {

// The leak checker stops the process with ptrace at its exit to scan it. Rarely (seen only on
// the CI machines) its own tracer faults and it prints this line, with no verdict on leaks:
// the process ends with a failed status that says nothing of the program. A run that ends so
// is made once more, the first console kept aside, so that a leak still fails the run and a
// check that did not happen is never taken for a pass.
inline constexpr const char* kLostLeakCheckLine = "LeakSanitizer has encountered a fatal error";

inline bool LeakCheckWasLost(int status, const std::string& console) {
    return status != 0 && console.find(kLostLeakCheckLine) != std::string::npos;
}

// Keeps a lost check's console beside the run's as "<console>-unchecked", and says so.
inline void KeepUncheckedConsole(const std::string& console) {
    std::fprintf(stderr, "The leak checker could not run at the player's exit (%s); the run is made again.\n",
                 console.c_str());
    std::rename(console.c_str(), (console + "-unchecked").c_str());
}

}  // namespace TestSupport
