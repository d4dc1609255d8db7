/*
 * Holds a sound's bytes and owns them: the buffer must come from new[], because the destructor
 * releases it with delete[].
 */
#include "Sound/SoundResource.h"

namespace Vorlane {

SoundResource::SoundResource(char* data, unsigned int length) : mData(data), mLength(length), mChunked(false) {}

SoundResource::SoundResource(char* data, unsigned int length, bool chunked)
    : mData(data), mLength(length), mChunked(chunked) {}

SoundResource::~SoundResource() { delete[] mData; }

}  // namespace Vorlane
