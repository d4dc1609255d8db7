#pragma once

#include "fmod.hpp"

#include <cstdint>

namespace FMOD {

class SoundImpl;
class ChannelGroupImpl;
class DSPImpl;

// One of the system's channels while it plays a sound. The generation tells a handle of
// this playback from handles of earlier ones of the same channel.
struct Voice {
    uint64_t generation = 0;
    bool playing = false;
    SoundImpl* sound = nullptr;
    // Instead of a sound: a DSP whose output is the channel's signal.
    DSPImpl* sourceDSP = nullptr;
    ChannelGroupImpl* group = nullptr;
    double position = 0.0;
    // A stream's place on its timeline; position is then the sound's frame at it.
    double streamCursor = 0.0;
    bool loop = false;
    float volume = 1.0f;
    float frequency = 44100.0f;
    bool paused = false;
    bool muted = false;
    int priority = 128;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    void* userData = nullptr;
    FMOD_MODE mode = 0;
    float pan = 0.0f;
    FMOD_VECTOR position3D = {0, 0, 0};
    FMOD_VECTOR velocity3D = {0, 0, 0};
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    FMOD_VECTOR coneOrientation = {0, 0, 1};
    float dopplerLevel = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    float audibility = 1.0f;
};

}  // namespace FMOD
