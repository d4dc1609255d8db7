#pragma once

// Programming errors stop the program with the condition, the source file and the line.
// They stay on in every build: the game relies on them to stop, not to go on with bad state.

namespace Vorlane {
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);
}

#define VORLANE_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::Vorlane::assertionFailed(#condition, __FILE__, __LINE__))
