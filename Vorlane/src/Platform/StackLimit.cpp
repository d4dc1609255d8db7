/*
 * Raises the soft stack limit when it lies below a wanted minimum and returns the earlier value
 * for restore() to put back.
 */
#include "Platform/StackLimit.h"

namespace Vorlane {

StackLimit::Saved StackLimit::raise(rlim_t minimum) {
    Saved saved = {false, 0};
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0) {
        return saved;
    }
    saved.read = true;
    saved.softLimit = limit.rlim_cur;
    if (limit.rlim_cur < minimum) {
        limit.rlim_cur = minimum;
        // The soft limit cannot go above the hard one; in that case setrlimit fails and the old
        // limit stays.
        setrlimit(RLIMIT_STACK, &limit);
        getrlimit(RLIMIT_STACK, &limit);
    }
    return saved;
}

void StackLimit::restore(const Saved& saved) {
    if (!saved.read) {
        return;
    }
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0) {
        return;
    }
    limit.rlim_cur = saved.softLimit;
    setrlimit(RLIMIT_STACK, &limit);
}

}  // namespace Vorlane
