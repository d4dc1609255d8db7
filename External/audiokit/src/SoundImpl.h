#pragma once

#include "SoundStream.h"
#include "fmod.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace FMOD {

class SystemImpl;

// A sound: its samples decoded to interleaved floats, with the format it was made from; a
// streamed sound holds its stream instead of the samples.
class SoundImpl : public Sound {
public:
    SoundImpl(SystemImpl* system) : system(system) {}
    ~SoundImpl() = default;

    static SoundImpl* From(Sound* sound) { return static_cast<SoundImpl*>(sound); }
    // Decodes raw PCM of the given format; false for a format it cannot read.
    bool DecodePCM(const void* data, unsigned int bytes, FMOD_SOUND_FORMAT sourceFormat, int sourceChannels);
    unsigned int BytesPerFrame() const;
    FMOD_RESULT Lock(unsigned int offset, unsigned int length, void** first, void** second, unsigned int* firstLength,
                     unsigned int* secondLength);
    FMOD_RESULT Unlock(void* first, void* second, unsigned int firstLength, unsigned int secondLength);
    static int BitsOf(FMOD_SOUND_FORMAT format);
    // count samples of the format into floats.
    static void ToFloats(const unsigned char* data, size_t count, FMOD_SOUND_FORMAT format, float* out);

    SystemImpl* system;
    FMOD_MODE mode = 0;
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_RAW;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
    int channels = 1;
    unsigned int frames = 0;
    std::vector<float> samples;
    float defaultFrequency = 44100.0f;
    float defaultVolume = 1.0f;
    float defaultPan = 0.0f;
    int defaultPriority = 128;
    // Read by the stream thread's callbacks without the system's lock.
    std::atomic<void*> userData{nullptr};
    std::unique_ptr<SoundStream> stream;
    // The bytes handed out by Lock, in the sound's format.
    std::vector<unsigned char> locked;
    unsigned int lockedOffset = 0;
    unsigned int lockedFirst = 0;
    unsigned int lockedSecond = 0;
};

}  // namespace FMOD
