#pragma once

#include <sys/resource.h>

namespace Vorlane {

// The process's stack soft limit, raised for the game's deep recursion and given back at exit.
class StackLimit {
public:
    static const rlim_t GameStackSize = 24u * 1024u * 1024u;

    struct Saved {
        bool read;
        rlim_t softLimit;
    };

    // Raises a soft limit below `minimum` to it, keeping the hard limit; an unlimited soft
    // limit counts as large. Failures are ignored; when the limit cannot be read, nothing changes.
    static Saved raise(rlim_t minimum = GameStackSize);
    // Puts back the soft limit read by raise(), when it was read.
    static void restore(const Saved& saved);
};

}  // namespace Vorlane
