#pragma once

#include "fmod.hpp"

#include <memory>
#include <vector>

namespace FMOD {

class SoundImpl;

// Where a streamed sound's frames come from, read in order from its start or a seek.
class StreamDecoder {
public:
    virtual ~StreamDecoder() = default;
    // Up to frames interleaved float frames into out; fewer only at the end.
    virtual unsigned int Read(float* out, unsigned int frames) = 0;
    virtual bool Seek(unsigned int frame) = 0;
};

// What a decoder found out about its sound when it opened.
struct StreamFacts {
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int channels = 0;
    int frequency = 0;
    unsigned int frames = 0;
};

// Raw PCM in the given format, held by the decoder.
std::unique_ptr<StreamDecoder> OpenPCMStream(std::vector<unsigned char> bytes, FMOD_SOUND_FORMAT format, int channels);
// A script's sound: the read callback fills each block in the sound's format, the
// set-position callback hears every seek.
std::unique_ptr<StreamDecoder> OpenUserStream(SoundImpl* sound, const FMOD_CREATESOUNDEXINFO& info,
                                              FMOD_SOUND_FORMAT format, int channels, unsigned int frames);
// A container file (WAV, Ogg Vorbis, MPEG, ...) or tracker music; null for data neither reads.
std::unique_ptr<StreamDecoder> OpenEncodedStream(std::vector<unsigned char> bytes, int sampleRate, StreamFacts& facts);

}  // namespace FMOD
