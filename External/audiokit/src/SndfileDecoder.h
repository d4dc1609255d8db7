#pragma once

#include "StreamDecoder.h"
#include "fmod.hpp"

#include <vector>

namespace FMOD {

// What the container decoder made of a file: interleaved float frames and the format
// the file stores them in.
struct DecodedSound {
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples;
};

// Reads WAV, Ogg Vorbis and MPEG audio (and the other containers libsndfile knows) from
// bytes in memory. False for data it cannot read.
bool DecodeContainer(const unsigned char* data, size_t size, DecodedSound& out);
// The same files read block by block; takes the bytes only when it can read them.
std::unique_ptr<StreamDecoder> OpenContainerStream(std::vector<unsigned char>& bytes, StreamFacts& facts);

}  // namespace FMOD
