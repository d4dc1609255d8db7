#include "SoundImpl.h"

#include <cstdint>
#include <algorithm>
#include <cmath>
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

long Clamped(float sample, float scale, long low, long high) {
    if (!(sample == sample)) {
        return 0;
    }
    double scaled = std::floor(static_cast<double>(sample) * scale + 0.5);
    return static_cast<long>(std::min<double>(high, std::max<double>(low, scaled)));
}

// The inverse of ReadSample for every value it produces.
void WriteSample(unsigned char* at, float sample, FMOD_SOUND_FORMAT format) {
    switch (format) {
    case FMOD_SOUND_FORMAT_PCM8:
        at[0] = static_cast<unsigned char>(static_cast<int8_t>(Clamped(sample, 128.0f, -128, 127)));
        break;
    case FMOD_SOUND_FORMAT_PCM16: {
        uint16_t value = static_cast<uint16_t>(Clamped(sample, 32768.0f, -32768, 32767));
        at[0] = static_cast<unsigned char>(value);
        at[1] = static_cast<unsigned char>(value >> 8);
        break;
    }
    case FMOD_SOUND_FORMAT_PCM24: {
        uint32_t value = static_cast<uint32_t>(Clamped(sample, 8388608.0f, -8388608, 8388607));
        at[0] = static_cast<unsigned char>(value);
        at[1] = static_cast<unsigned char>(value >> 8);
        at[2] = static_cast<unsigned char>(value >> 16);
        break;
    }
    case FMOD_SOUND_FORMAT_PCM32: {
        double scaled = std::floor(static_cast<double>(sample) * 2147483648.0 + 0.5);
        scaled = sample == sample ? std::min(2147483647.0, std::max(-2147483648.0, scaled)) : 0.0;
        uint32_t value = static_cast<uint32_t>(static_cast<int32_t>(scaled));
        for (int i = 0; i < 4; ++i) {
            at[i] = static_cast<unsigned char>(value >> (8 * i));
        }
        break;
    }
    case FMOD_SOUND_FORMAT_PCMFLOAT:
        std::memcpy(at, &sample, sizeof(sample));
        break;
    default:
        break;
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

void SoundImpl::ToFloats(const unsigned char* data, size_t count, FMOD_SOUND_FORMAT format, float* out) {
    const size_t sampleBytes = static_cast<size_t>(BitsOf(format) / 8);
    for (size_t i = 0; i < count; ++i) {
        out[i] = ReadSample(data + i * sampleBytes, format);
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
    ToFloats(static_cast<const unsigned char*>(data), samples.size(), sourceFormat, samples.data());
    return true;
}

FMOD_RESULT SoundImpl::Lock(unsigned int offset, unsigned int length, void** first, void** second,
                            unsigned int* firstLength, unsigned int* secondLength) {
    // A stream keeps no samples to show.
    if (stream != nullptr) {
        return FMOD_ERR_UNSUPPORTED;
    }
    unsigned int sampleBytes = static_cast<unsigned int>(BitsOf(format) / 8);
    unsigned int total = frames * BytesPerFrame();
    if (first == nullptr || second == nullptr || firstLength == nullptr || secondLength == nullptr ||
        sampleBytes == 0 || offset >= total || length == 0) {
        return FMOD_ERR_INVALID_PARAM;
    }
    // Whole samples only: the range is rounded down to them.
    offset -= offset % sampleBytes;
    lockedOffset = offset;
    lockedFirst = std::min(length, total - offset);
    lockedFirst -= lockedFirst % sampleBytes;
    lockedSecond = std::min(length - std::min(length, total - offset), offset);
    lockedSecond -= lockedSecond % sampleBytes;
    locked.resize(static_cast<size_t>(lockedFirst) + lockedSecond);
    for (unsigned int at = 0; at < lockedFirst; at += sampleBytes) {
        WriteSample(&locked[at], samples[(offset + at) / sampleBytes], format);
    }
    for (unsigned int at = 0; at < lockedSecond; at += sampleBytes) {
        WriteSample(&locked[lockedFirst + at], samples[at / sampleBytes], format);
    }
    *first = locked.empty() ? nullptr : locked.data();
    *second = lockedSecond > 0 ? locked.data() + lockedFirst : nullptr;
    *firstLength = lockedFirst;
    *secondLength = lockedSecond;
    return FMOD_OK;
}

FMOD_RESULT SoundImpl::Unlock(void* first, void*, unsigned int, unsigned int) {
    if (first == nullptr || first != static_cast<void*>(locked.data())) {
        return FMOD_ERR_INVALID_PARAM;
    }
    unsigned int sampleBytes = static_cast<unsigned int>(BitsOf(format) / 8);
    for (unsigned int at = 0; at < lockedFirst; at += sampleBytes) {
        samples[(lockedOffset + at) / sampleBytes] = ReadSample(&locked[at], format);
    }
    for (unsigned int at = 0; at < lockedSecond; at += sampleBytes) {
        samples[at / sampleBytes] = ReadSample(&locked[lockedFirst + at], format);
    }
    locked.clear();
    return FMOD_OK;
}

}  // namespace FMOD
