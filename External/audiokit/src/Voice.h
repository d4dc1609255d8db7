#pragma once

#include "fmod.hpp"

#include <cstdint>

namespace FMOD {

class SoundImpl;
class ChannelGroupImpl;

// One of the system's channels while it plays a sound. The generation tells a handle of
// this playback from handles of earlier ones of the same channel.
struct Voice {
    uint64_t generation = 0;
    bool playing = false;
    SoundImpl* sound = nullptr;
    ChannelGroupImpl* group = nullptr;
    double position = 0.0;
    bool loop = false;
    float volume = 1.0f;
    float frequency = 44100.0f;
    bool paused = false;
    bool muted = false;
    int priority = 128;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    void* userData = nullptr;
};

}  // namespace FMOD
