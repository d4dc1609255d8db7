// Container audio data (WAV, Ogg Vorbis, MPEG) handed to the audio kit from memory, as a
// clip's stored bytes are: decoded, played, mixed, and locked at its end; and streamed.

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

// The same bytes as a stream: decoded block by block on the stream thread, sought and looped.
void PlayAsStream(FMOD::System* system, const uint8_t* data, size_t size) {
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(size);
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data), FMOD_OPENMEMORY | FMOD_CREATESTREAM | FMOD_LOOP_NORMAL,
                            &info, &sound) != FMOD_OK) {
        return;
    }
    FMOD::Channel* channel = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    float out[2 * 64 * 2];
    system->mixBlocks(2, out);
    unsigned int frames = 0;
    sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
    channel->setPosition(frames / 2, FMOD_TIMEUNIT_PCM);
    system->mixBlocks(2, out);
    sound->release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FMOD::System* system = PulledSystem();
    PlayAsStream(system, data, size);
    FMOD_CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(size);
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data), FMOD_OPENMEMORY | FMOD_LOOP_NORMAL, &info, &sound) !=
        FMOD_OK) {
        return 0;
    }
    FMOD::Channel* channel = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    float out[2 * 64 * 2];
    system->mixBlocks(2, out);
    unsigned int bytes = 0;
    sound->getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    if (bytes > 0 && sound->lock(bytes - 1, 64, &first, &second, &firstLength, &secondLength) == FMOD_OK) {
        sound->unlock(first, second, firstLength, secondLength);
    }
    sound->release();
    return 0;
}
