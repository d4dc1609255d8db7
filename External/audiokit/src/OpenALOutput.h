#pragma once

#include "KitOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

namespace FMOD {

// The sound device: a queue of blocks on one OpenAL source, refilled as the device plays.
class OpenALOutput : public KitOutput {
public:
    explicit OpenALOutput(const std::string& deviceName) : m_DeviceName(deviceName) {}
    ~OpenALOutput() override { Close(); }
    bool Open(int sampleRate, int channels, int blockFrames, int blockCount) override;
    bool WaitForRoom() override;
    void Write(const float* interleaved, int frames) override;
    void Close() override;

    // The devices that play sound; the device layer's own no-output and file devices are
    // not sound devices.
    static std::vector<std::string> ListDevices();

private:
    std::string m_DeviceName;
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    ALuint m_Source = 0;
    ALenum m_Format = 0;
    bool m_CurrentOnMixerThread = false;
    int m_SampleRate = 0;
    int m_Channels = 0;
    std::vector<ALuint> m_Buffers;
    std::vector<ALuint> m_FreeBuffers;
    std::vector<short> m_Samples;
};

}  // namespace FMOD
