/*
 * Converts float blocks to 16-bit samples and appends them to a WAV file, counting the bytes as it
 * goes. Open writes a header with a data size of zero to reserve its 44 bytes, and Close writes it
 * again with the final count. Write and Close do nothing while no file is open, so the destructor
 * can call Close after an explicit one.
 */
#include "WavFileOutput.h"

#include <cmath>

namespace FMOD {

namespace {

void PutLE32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void PutLE16(unsigned char* at, uint16_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void WriteHeader(FILE* file, int sampleRate, int channels, uint32_t dataBytes) {
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    // The RIFF size leaves out the first 8 bytes of the 44-byte header. One second of stereo at
    // 48000 Hz is 192000 data bytes, so 192036 goes here.
    PutLE32(header + 4, 36 + dataBytes);
    PutLE32(header + 16, 16);
    PutLE16(header + 20, 1);
    PutLE16(header + 22, static_cast<uint16_t>(channels));
    PutLE32(header + 24, static_cast<uint32_t>(sampleRate));
    PutLE32(header + 28, static_cast<uint32_t>(sampleRate * channels * 2));
    PutLE16(header + 32, static_cast<uint16_t>(channels * 2));
    PutLE16(header + 34, 16);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    PutLE32(header + 40, dataBytes);
    // The same call serves Open and Close: it rewinds, and after the first write the file stands
    // at byte 44, where the samples follow.
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), file);
}

int16_t ToPCM16(float sample) {
    // NaN fails both comparisons and becomes silence.
    if (!(sample > -1.0f)) {
        return sample <= -1.0f ? -32767 : 0;
    }
    if (sample >= 1.0f) {
        return 32767;
    }
    // Scaling by 32767 on both sides keeps the range symmetric, so -32768 never occurs; 0.5
    // becomes 16384 after rounding.
    return static_cast<int16_t>(std::lround(sample * 32767.0f));
}

}  // namespace

bool WavFileOutput::Open(int sampleRate, int channels, int blockFrames, int blockCount) {
    m_Pace.Open(sampleRate, channels, blockFrames, blockCount);
    m_File = std::fopen(m_Path.c_str(), "wb");
    if (m_File == nullptr) {
        return false;
    }
    m_Channels = channels;
    m_DataBytes = 0;
    m_Samples.resize(static_cast<size_t>(blockFrames) * channels);
    WriteHeader(m_File, sampleRate, channels, 0);
    m_SampleRate = sampleRate;
    return true;
}

void WavFileOutput::Write(const float* interleaved, int frames) {
    if (m_File == nullptr) {
        return;
    }
    size_t count = static_cast<size_t>(frames) * m_Channels;
    // Open sizes the buffer for one block; a longer write grows it, and it keeps that size for
    // later ones.
    if (m_Samples.size() < count) {
        m_Samples.resize(count);
    }
    for (size_t i = 0; i < count; ++i) {
        m_Samples[i] = ToPCM16(interleaved[i]);
    }
    // WAV data is little-endian, as is every machine this builds for.
    std::fwrite(m_Samples.data(), sizeof(int16_t), count, m_File);
    m_DataBytes += static_cast<uint32_t>(count * sizeof(int16_t));
}

void WavFileOutput::Close() {
    if (m_File == nullptr) {
        return;
    }
    WriteHeader(m_File, m_SampleRate, m_Channels, m_DataBytes);
    std::fclose(m_File);
    m_File = nullptr;
}

}  // namespace FMOD
