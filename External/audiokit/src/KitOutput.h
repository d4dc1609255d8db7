#pragma once

#include <string>

namespace FMOD {

// Where mixed blocks go. A real-time output paces the mixer thread through WaitForRoom;
// a pulled one is written only when the caller mixes.
class KitOutput {
public:
    virtual ~KitOutput() = default;
    virtual bool Open(int sampleRate, int channels, int blockFrames, int blockCount) = 0;
    // Blocks until one more block fits; false when the output failed.
    virtual bool WaitForRoom() = 0;
    virtual void Write(const float* interleaved, int frames) = 0;
    virtual void Close() = 0;
};

// Keeps wall-clock time and drops the blocks.
class NullOutput : public KitOutput {
public:
    explicit NullOutput(bool realTime) : m_RealTime(realTime) {}
    bool Open(int sampleRate, int channels, int blockFrames, int blockCount) override;
    bool WaitForRoom() override;
    void Write(const float*, int) override {}
    void Close() override {}

private:
    bool m_RealTime;
    double m_BlockSeconds = 0.0;
    double m_NextBlockTime = -1.0;
};

}  // namespace FMOD
