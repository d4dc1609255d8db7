#pragma once

#include <cstdint>

namespace Vorlane {

// The bytes of one sound file as the file manager read them, header included; the TV
// decodes them. Owns the bytes (array new).
class SoundResource {
public:
    SoundResource(char* data, unsigned int length);
    // Chunked data is fed to a channel 4096 bytes at a time, wrapping around: it loops.
    SoundResource(char* data, unsigned int length, bool chunked);
    ~SoundResource();
    SoundResource(const SoundResource&) = delete;
    SoundResource& operator=(const SoundResource&) = delete;

    char* getData() const { return mData; }
    uint32_t getLength() const { return mLength; }
    bool isChunked() const { return mChunked; }

private:
    char* mData;
    uint32_t mLength;
    bool mChunked;
};

}  // namespace Vorlane
