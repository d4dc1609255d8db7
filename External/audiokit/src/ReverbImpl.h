#pragma once

#include "ReverbNetwork.h"
#include "fmod.hpp"

namespace FMOD {

class SystemImpl;

// A 3D reverb: where it is, how far it reaches, what it sounds like.
class ReverbImpl : public Reverb {
public:
    ReverbImpl(SystemImpl* system, int sampleRate, int channels);
    ~ReverbImpl() = default;

    static ReverbImpl* From(Reverb* reverb) { return static_cast<ReverbImpl*>(reverb); }
    void Apply(const FMOD_REVERB_PROPERTIES& given);

    SystemImpl* system;
    FMOD_REVERB_PROPERTIES properties;
    FMOD_VECTOR position = {0, 0, 0};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool active = true;
    void* userData = nullptr;
    ReverbNetwork network;
};

}  // namespace FMOD
