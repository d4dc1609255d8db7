#include "SoundImpl.h"

#include <cstdint>
#include <cstring>

namespace FMOD {

namespace {

float ReadSample(const unsigned char* at, FMOD_SOUND_FORMAT format) {
    switch (format) {
    case FMOD_SOUND_FORMAT_PCM8:
        return static_cast<int8_t>(at[0]) / 128.0f;
    case FMOD_SOUND_FORMAT_PCM16:
        return static_cast<int16_t>(at[0] | (at[1] << 8)) / 32768.0f;
    case FMOD_SOUND_FORMAT_PCM24: {
        int32_t value = static_cast<int32_t>((uint32_t(at[0]) << 8) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 24));
        return (value >> 8) / 8388608.0f;
    }
    case FMOD_SOUND_FORMAT_PCM32: {
        int32_t value = static_cast<int32_t>(uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
                                             (uint32_t(at[3]) << 24));
        return static_cast<float>(value / 2147483648.0);
    }
    case FMOD_SOUND_FORMAT_PCMFLOAT: {
        float value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    default:
        return 0.0f;
    }
}

}  // namespace

int SoundImpl::BitsOf(FMOD_SOUND_FORMAT format) {
    switch (format) {
    case FMOD_SOUND_FORMAT_PCM8:
        return 8;
    case FMOD_SOUND_FORMAT_PCM16:
        return 16;
    case FMOD_SOUND_FORMAT_PCM24:
        return 24;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT:
        return 32;
    default:
        return 0;
    }
}

unsigned int SoundImpl::BytesPerFrame() const { return static_cast<unsigned int>(channels * BitsOf(format) / 8); }

bool SoundImpl::DecodePCM(const void* data, unsigned int bytes, FMOD_SOUND_FORMAT sourceFormat, int sourceChannels) {
    int bits = BitsOf(sourceFormat);
    if (bits == 0 || sourceChannels <= 0) {
        return false;
    }
    format = sourceFormat;
    channels = sourceChannels;
    unsigned int frameBytes = static_cast<unsigned int>(channels * bits / 8);
    frames = bytes / frameBytes;
    samples.resize(static_cast<size_t>(frames) * channels);
    const unsigned char* at = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = ReadSample(at + i * (bits / 8), sourceFormat);
    }
    return true;
}

}  // namespace FMOD
