// Raw PCM handed to the audio kit as a clip's bytes: the first bytes pick the format, the
// channel count and the frequency, the rest is the data; the sound is played and mixed.

#include "audiokit_testing.h"
#include "fmod.hpp"

#include <cstddef>
#include <cstdint>

namespace {

FMOD::System* PulledSystem() {
    static FMOD::System* system = nullptr;
    if (system == nullptr) {
        FMOD::System_Create(&system);
        system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        system->setDSPBufferSize(64, 2);
        system->init(100, FMOD_INIT_NORMAL, nullptr);
    }
    return system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    FMOD::System* system = PulledSystem();
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.format = data[0] % 7;
    info.numchannels = data[1] % 20;
    info.defaultfrequency = (data[2] | (data[3] << 8)) * 4;
    info.length = static_cast<unsigned int>(size - 4);
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data + 4), FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL,
                            &info, &sound) != FMOD_OK) {
        return 0;
    }
    FMOD::Channel* channel = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    if (channel != nullptr) {
        channel->setPosition(info.length / 2, FMOD_TIMEUNIT_PCMBYTES);
    }
    float out[64 * 2];
    system->mixBlocks(1, out);
    sound->release();
    return 0;
}
