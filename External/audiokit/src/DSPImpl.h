#pragma once

#include "BuiltinEffect.h"
#include "fmod.hpp"

#include <memory>

namespace FMOD {

class SystemImpl;
class ChannelGroupImpl;

// A unit of a group's chain that transforms each block through its read callback or, for a
// built-in type, its effect.
class DSPImpl : public DSP {
public:
    DSPImpl(SystemImpl* system, const FMOD_DSP_DESCRIPTION& description)
        : system(system), description(description) {
        state.instance = reinterpret_cast<FMOD_DSP*>(static_cast<DSP*>(this));
        state.plugindata = nullptr;
        state.speakermask = 0;
        userData = description.userdata;
    }
    ~DSPImpl() = default;

    static DSPImpl* From(DSP* dsp) { return static_cast<DSPImpl*>(dsp); }
    static DSPImpl* FromState(FMOD_DSP* dsp) { return static_cast<DSPImpl*>(reinterpret_cast<DSP*>(dsp)); }

    SystemImpl* system;
    FMOD_DSP_DESCRIPTION description;
    FMOD_DSP_STATE state;
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    ChannelGroupImpl* group = nullptr;
    FMOD_DSP_TYPE type = FMOD_DSP_TYPE_UNKNOWN;
    std::unique_ptr<BuiltinEffect> effect;
    // Playing as a channel's source (System::playDSP).
    bool playingAsSource = false;
};

}  // namespace FMOD
