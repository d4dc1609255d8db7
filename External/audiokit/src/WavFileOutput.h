#pragma once

#include "KitOutput.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FMOD {

// Writes the blocks as 16-bit PCM into a WAV file; the sizes in the header are filled in
// on Close. Real time it keeps the null output's pace.
class WavFileOutput : public KitOutput {
public:
    WavFileOutput(const std::string& path, bool realTime) : m_Path(path), m_Pace(realTime) {}
    ~WavFileOutput() override { Close(); }
    bool Open(int sampleRate, int channels, int blockFrames, int blockCount) override;
    bool WaitForRoom() override { return m_Pace.WaitForRoom(); }
    void Write(const float* interleaved, int frames) override;
    void Close() override;

private:
    std::string m_Path;
    NullOutput m_Pace;
    FILE* m_File = nullptr;
    int m_Channels = 0;
    int m_SampleRate = 0;
    uint32_t m_DataBytes = 0;
    std::vector<int16_t> m_Samples;
};

}  // namespace FMOD
