#pragma once

#include <string>
#include <vector>

// The stand-in's record of the API calls it was given, for tests, and forced results that
// let tests take the program's failure paths.
namespace KoraJournal {

struct Call {
    std::string function;   // "KORA_SYSTEM_SetCursorShape"
    std::string arguments;  // "9, 0, 0"
    bool glContextCurrent;  // an EGL context was current on the calling thread
};

std::vector<Call> calls();
// The names of the calls, in order.
std::vector<std::string> functions();
void clear();

// From now on `function` does nothing and returns `status` (non-zero for a failure).
void forceResult(const std::string& function, int status);
void clearForcedResults();

}  // namespace KoraJournal
