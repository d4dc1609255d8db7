#pragma once

#include "SndfileDecoder.h"

namespace FMOD {

// Renders tracker music (IT, MOD, S3M, XM) from bytes in memory to stereo floats at the
// given rate, once through, at most ten minutes. False for data it cannot read.
bool DecodeTracker(const unsigned char* data, size_t size, int sampleRate, DecodedSound& out);
// The same music rendered block by block.
std::unique_ptr<StreamDecoder> OpenTrackerStream(const std::vector<unsigned char>& bytes, int sampleRate,
                                                 StreamFacts& facts);

}  // namespace FMOD
