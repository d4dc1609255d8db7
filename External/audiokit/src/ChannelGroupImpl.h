#pragma once

#include "fmod.hpp"

#include <complex>
#include <string>
#include <vector>

namespace FMOD {

class SystemImpl;
class DSPImpl;

// A node of the group tree: the sum of its channels and child groups runs through its DSP
// chain, then goes to its parent at the group's volume.
class ChannelGroupImpl : public ChannelGroup {
public:
    ChannelGroupImpl(SystemImpl* system, const char* name) : system(system), name(name ? name : "") {}
    ~ChannelGroupImpl() = default;

    static ChannelGroupImpl* From(ChannelGroup* group) { return static_cast<ChannelGroupImpl*>(group); }

    SystemImpl* system;
    std::string name;
    float volume = 1.0f;
    bool paused = false;
    bool muted = false;
    ChannelGroupImpl* parent = nullptr;
    std::vector<ChannelGroupImpl*> children;
    std::vector<DSPImpl*> chain;
    void* userData = nullptr;
    // Mixing space of one block, sized at the system's init.
    std::vector<float> mix;
    std::vector<float> scratch;
    // The latest output frames, kept once wave data or a spectrum was asked for.
    std::vector<float> history;
    std::vector<float> historyCopy;
    std::vector<std::complex<float> > spectrumScratch;
    size_t historyWrite = 0;
};

}  // namespace FMOD
