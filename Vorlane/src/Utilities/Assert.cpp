/*
 * Reports a failed condition on standard error and aborts, flushing standard output first because
 * abort need not flush it.
 */
#include "Utilities/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Vorlane {

void assertionFailed(const char* condition, const char* file, int line) {
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Vorlane
