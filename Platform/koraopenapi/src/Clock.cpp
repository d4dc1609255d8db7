/*
 * Tells the time from either the wall clock or the frame count in the shared StandIn state, which
 * the query functions at the end also read.
 */
#include "koraopenapi/KoraStandIn.h"
#include "StandIn.h"

#include <sys/time.h>

namespace KoraInternal {

// The fallback also keeps clockMicroseconds from dividing by zero.
double virtualFrameRate(const Settings& settings) { return settings.frameRate > 0.0 ? settings.frameRate : 60.0; }

int64_t clockMicroseconds() {
    const StandIn& state = standIn();
    if (state.initialized && state.settings.virtualClock) {
        // From the frame count, not summed periods, so that no rounding builds up.
        double elapsed = static_cast<double>(state.frame) * 1000000.0 / virtualFrameRate(state.settings);
        // The fraction is cut: at 60 Hz, frame 1 adds 16666 and frame 3 adds 50000.
        return kVirtualClockStart + static_cast<int64_t>(elapsed);
    }
    timeval now;
    gettimeofday(&now, nullptr);
    // Widened before multiplying, as the product overflows 32 bits.
    return static_cast<int64_t>(now.tv_sec) * 1000000 + static_cast<int64_t>(now.tv_usec);
}

}  // namespace KoraInternal

int64_t KORA_STANDIN_ClockMicroseconds(void) { return KoraInternal::clockMicroseconds(); }

// Must keep the same condition as clockMicroseconds.
int KORA_STANDIN_IsVirtualClock(void) {
    const KoraInternal::StandIn& state = KoraInternal::standIn();
    return (state.initialized && state.settings.virtualClock) ? 1 : 0;
}

long KORA_STANDIN_FrameNumber(void) {
    const KoraInternal::StandIn& state = KoraInternal::standIn();
    return state.initialized ? state.frame : 0;
}
