#pragma once

#include <cstdint>

namespace Vorlane {

// What an animation reports to its listener. The values are bits, shared by sprite
// animations and the engine's timeline animations; sprites send 1, 4, 8 and 32.
enum AnimationEventType : int32_t {
    AET_NONE = 0,
    AET_STARTED = 1,
    AET_PAUSED = 2,
    // A play-once animation reached its end (or, backwards, its start).
    AET_END_REACHED = 4,
    // A looping animation wrapped around, or a ping-pong one turned.
    AET_LOOPED = 8,
    AET_FINISHED = 16,
    AET_MARKER = 32
};

}  // namespace Vorlane
