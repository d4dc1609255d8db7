#pragma once

#include <cstddef>

namespace FMOD {

// Whether the bytes are an Ogg stream that starts as Vorbis but whose three header packets
// do not all arrive and parse. libsndfile keeps the Vorbis state of such a stream when it
// refuses it, so these are refused before it sees them. False for anything else.
bool HasBrokenVorbisHeaders(const unsigned char* data, size_t size);

}  // namespace FMOD
