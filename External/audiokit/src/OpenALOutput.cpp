/*
 * Streams mixed blocks to a sound device through a queue of OpenAL buffers. Open creates the
 * device, context, source and buffers; the mixer then alternates WaitForRoom, which takes back a
 * played buffer, with Write, which fills and queues one. Between calls a buffer is either in the
 * free list or queued on the source. Close tears down in the reverse order of creation.
 */
#include "OpenALOutput.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace FMOD {

namespace {

// Mono and stereo are core formats; the wider ones belong to an extension and are looked up by
// name. An unknown name yields 0 or -1, and Open refuses both.
ALenum FormatForChannels(int channels) {
    switch (channels) {
    case 1:
        return AL_FORMAT_MONO16;
    case 2:
        return AL_FORMAT_STEREO16;
    case 4:
        return alGetEnumValue("AL_FORMAT_QUAD16");
    case 6:
        return alGetEnumValue("AL_FORMAT_51CHN16");
    case 8:
        return alGetEnumValue("AL_FORMAT_71CHN16");
    default:
        return 0;
    }
}

typedef ALCboolean (*SetThreadContextFunction)(ALCcontext* context);

// Other users of the device layer in the process keep their own current context: the mixer
// thread makes ours current for itself only, where the layer allows it.
void MakeCurrentOnThisThread(ALCdevice* device, ALCcontext* context) {
    if (alcIsExtensionPresent(device, "ALC_EXT_thread_local_context")) {
        auto setThreadContext =
            reinterpret_cast<SetThreadContextFunction>(alcGetProcAddress(device, "alcSetThreadContext"));
        if (setThreadContext != nullptr) {
            setThreadContext(context);
            return;
        }
    }
    // Without the extension the context becomes current for the whole process.
    alcMakeContextCurrent(context);
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the device probe makes ALSA and OpenAL Soft print their own errors;
// the system's no-sound output says it in one line of its own.
void QuietenDeviceProbe() {
    static bool quietened = false;
    // The handler and the environment variable apply to the whole process, so one pass is enough.
    if (quietened) {
        return;
    }
    quietened = true;
    snd_lib_error_set_handler(IgnoreAlsaMessage);
    // A log level the user set is kept.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

bool IsSoundDevice(const char* name) {
    return std::strcmp(name, "No Output") != 0 && std::strcmp(name, "Wave File Writer") != 0;
}

// A listed device that does not open (a sound system's default with no card behind it) is
// no driver, so that the player starts on the no-sound output instead of failing.
bool Opens(const char* name) {
    ALCdevice* device = alcOpenDevice(name);
    if (device == nullptr) {
        return false;
    }
    alcCloseDevice(device);
    return true;
}

}  // namespace

std::vector<std::string> OpenALOutput::ListDevices() {
    QuietenDeviceProbe();
    std::vector<std::string> names;
    const ALCchar* list = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
        list = alcGetString(nullptr, alcGetEnumValue(nullptr, "ALC_ALL_DEVICES_SPECIFIER"));
    } else {
        list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    }
    // The list is a run of null-terminated names closed by an empty one: "A\0B\0\0" yields A, then
    // B. The null test covers a query that returned no list.
    for (const ALCchar* name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1) {
        if (IsSoundDevice(name) && Opens(name)) {
            names.push_back(name);
        }
    }
    return names;
}

bool OpenALOutput::Open(int sampleRate, int channels, int blockFrames, int blockCount) {
    QuietenDeviceProbe();
    // A null name asks OpenAL for its default device.
    m_Device = alcOpenDevice(m_DeviceName.empty() ? nullptr : m_DeviceName.c_str());
    if (m_Device == nullptr) {
        return false;
    }
    m_Context = alcCreateContext(m_Device, nullptr);
    if (m_Context == nullptr) {
        // Close checks each handle, so it also cleans up after a partial opening.
        Close();
        return false;
    }
    // The al calls below act on the current context, so this must come first.
    MakeCurrentOnThisThread(m_Device, m_Context);
    m_Format = FormatForChannels(channels);
    if (m_Format == 0 || m_Format == -1) {
        Close();
        return false;
    }
    m_SampleRate = sampleRate;
    m_Channels = channels;
    alGenSources(1, &m_Source);
    // At least two buffers, so that one can play while the next is filled.
    m_Buffers.resize(static_cast<size_t>(blockCount < 2 ? 2 : blockCount));
    alGenBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
    // All buffers start free, so the first waits return at once until the queue is full.
    m_FreeBuffers = m_Buffers;
    m_Samples.resize(static_cast<size_t>(blockFrames) * channels);
    // OpenAL keeps the first error until it is read, so one check covers the source and the
    // buffers.
    return alGetError() == AL_NO_ERROR;
}

bool OpenALOutput::WaitForRoom() {
    if (m_Device == nullptr) {
        return false;
    }
    // A thread-local context set in Open doesn't reach another thread, so the thread that waits
    // makes it current once for itself.
    if (!m_CurrentOnMixerThread) {
        MakeCurrentOnThisThread(m_Device, m_Context);
        m_CurrentOnMixerThread = true;
    }
    while (m_FreeBuffers.empty()) {
        ALint processed = 0;
        alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
        // One buffer is enough for one block; other played ones stay on the source for later
        // calls.
        if (processed > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_Source, 1, &buffer);
            m_FreeBuffers.push_back(buffer);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OpenALOutput::Write(const float* interleaved, int frames) {
    // Without a free buffer the block is dropped, so a call to WaitForRoom should come before each
    // write.
    if (m_FreeBuffers.empty()) {
        return;
    }
    size_t count = static_cast<size_t>(frames) * m_Channels;
    if (m_Samples.size() < count) {
        m_Samples.resize(count);
    }
    for (size_t i = 0; i < count; ++i) {
        float sample = interleaved[i];
        // Clips to -1..1. NaN fails all the comparisons and becomes 0, which keeps it away from
        // lround. So 1.5 ends as 32767, 0.5 as 16384 and -1 as -32767.
        sample = sample > 1.0f ? 1.0f : (sample > -1.0f ? sample : (sample <= -1.0f ? -1.0f : 0.0f));
        m_Samples[i] = static_cast<short>(std::lround(sample * 32767.0f));
    }
    ALuint buffer = m_FreeBuffers.back();
    m_FreeBuffers.pop_back();
    alBufferData(buffer, m_Format, m_Samples.data(), static_cast<ALsizei>(count * sizeof(short)), m_SampleRate);
    alSourceQueueBuffers(m_Source, 1, &buffer);
    ALint state = 0;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    // A source stops by itself when its queue runs dry, so this starts the first block and also
    // resumes after a gap. The buffer must already be queued, or there would be nothing to play.
    if (state != AL_PLAYING) {
        alSourcePlay(m_Source);
    }
}

void OpenALOutput::Close() {
    if (m_Context != nullptr) {
        MakeCurrentOnThisThread(m_Device, m_Context);
    }
    if (m_Source != 0) {
        alSourceStop(m_Source);
        // Detaches the queued buffers; OpenAL refuses to delete a buffer still attached to a
        // source.
        alSourcei(m_Source, AL_BUFFER, 0);
        alDeleteSources(1, &m_Source);
        m_Source = 0;
    }
    if (!m_Buffers.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(m_Buffers.size()), m_Buffers.data());
        m_Buffers.clear();
        m_FreeBuffers.clear();
    }
    if (m_Context != nullptr) {
        // A context must not be current when it is destroyed, and the device can close only after
        // its context is gone. Clearing the handles makes a second Close, such as the
        // destructor's, do nothing.
        MakeCurrentOnThisThread(m_Device, nullptr);
        alcDestroyContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Device != nullptr) {
        alcCloseDevice(m_Device);
        m_Device = nullptr;
    }
}

}  // namespace FMOD
