#pragma once

#include "ChannelGroupImpl.h"
#include "DSPImpl.h"
#include "KitOutput.h"
#include "ReverbImpl.h"
#include "SoundImpl.h"
#include "Voice.h"
#include "fmod.hpp"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace FMOD {

// The system: its settings, channels, group tree and output, and the mixer. One recursive
// lock guards everything the mixer reads; the mixer holds it for a whole block, callbacks
// included, so a call that takes it never overlaps a callback of the object it changes.
// Streams are decoded ahead on a stream thread of their own, which never takes that lock:
// it holds the streams' lock while it decodes, so a stream leaves only between blocks.
class SystemImpl : public System {
public:
    static FMOD_RESULT Create(System** system);
    static SystemImpl* From(System* system) { return static_cast<SystemImpl*>(system); }
    // The system and channel a handle names, locked; null when its playback ended.
    static SystemImpl* LockVoice(Channel* channel, Voice*& voice, std::unique_lock<std::recursive_mutex>& guard);

    FMOD_RESULT Release();
    FMOD_RESULT SetOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT GetNumDrivers(int* count);
    FMOD_RESULT GetDriverCaps(int id, FMOD_CAPS* caps, int* rate, FMOD_SPEAKERMODE* speakerMode);
    FMOD_RESULT GetDriverName(int id, char* name, int length);
    FMOD_RESULT SetDriver(int driver);
    FMOD_RESULT SetSoftwareFormat(int rate, FMOD_SOUND_FORMAT format, int outputChannels, int inputChannels,
                                  FMOD_DSP_RESAMPLER resampler);
    FMOD_RESULT SetDSPBufferSize(unsigned int length, int count);
    FMOD_RESULT SetSpeakerMode(FMOD_SPEAKERMODE mode);
    FMOD_RESULT Init(int maxChannels);
    FMOD_RESULT Close();
    FMOD_RESULT Update();
    FMOD_RESULT MixBlocks(int count, float* out);

    FMOD_RESULT CreateSound(const char* nameOrData, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* info,
                            Sound** sound);
    FMOD_RESULT ReleaseSound(SoundImpl* sound);
    FMOD_RESULT CreateGroup(const char* name, ChannelGroup** group);
    FMOD_RESULT ReleaseGroup(ChannelGroupImpl* group);
    FMOD_RESULT AddGroup(ChannelGroupImpl* parent, ChannelGroupImpl* child);
    FMOD_RESULT StopGroup(ChannelGroupImpl* group);
    FMOD_RESULT CreateDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    FMOD_RESULT CreateDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    FMOD_RESULT CreateReverb(Reverb** reverb);
    FMOD_RESULT ReleaseReverb(ReverbImpl* reverb);
    FMOD_RESULT ReleaseDSP(DSPImpl* dsp);
    FMOD_RESULT AddDSP(ChannelGroupImpl* group, DSPImpl* dsp);
    FMOD_RESULT RemoveDSP(DSPImpl* dsp);
    FMOD_RESULT PlaySound(FMOD_CHANNELINDEX index, SoundImpl* sound, bool paused, Channel** channel);
    FMOD_RESULT PlayDSP(FMOD_CHANNELINDEX index, DSPImpl* dsp, bool paused, Channel** channel);
    FMOD_RESULT LockDSP();
    FMOD_RESULT UnlockDSP();

    void EndVoice(Voice& voice);
    // Tells the stream thread that a stream wants decoding (a seek, a start).
    void WakeStreams() { m_StreamsChanged.notify_all(); }
    int CountVoices(const ChannelGroupImpl* group);
    int OutputChannels() const { return m_OutputChannels; }
    // The newest frames of a group's output, interleaved; kept from the first request on.
    FMOD_RESULT ReadHistory(ChannelGroupImpl& group, int frames, int channel, float* out);
    static constexpr int kHistoryFrames = 16384;
    bool IsInitialized() const { return m_Initialized; }

    std::recursive_mutex lock;

    // Settings.
    FMOD_OUTPUTTYPE outputType = FMOD_OUTPUTTYPE_AUTODETECT;
    int driver = 0;
    int sampleRate = 48000;
    FMOD_SOUND_FORMAT softwareFormat = FMOD_SOUND_FORMAT_PCM16;
    int softwareOutputChannels = 0;
    int maxInputChannels = 6;
    FMOD_DSP_RESAMPLER resampler = FMOD_DSP_RESAMPLER_LINEAR;
    unsigned int bufferLength = 1024;
    int bufferCount = 4;
    unsigned int streamBufferSize = 16384;
    FMOD_TIMEUNIT streamBufferUnit = FMOD_TIMEUNIT_RAWBYTES;
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
    FMOD_SYSTEM_CALLBACK callback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK rolloffCallback = nullptr;
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
    FMOD_VECTOR listenerPosition = {0, 0, 0};
    FMOD_VECTOR listenerVelocity = {0, 0, 0};
    FMOD_VECTOR listenerForward = {0, 0, 1};
    FMOD_VECTOR listenerUp = {0, 1, 0};
    std::string outputFileName = "audiokit.wav";
    void* userData = nullptr;

    // Mixing state.
    std::vector<Voice> voices;
    ChannelGroupImpl* master = nullptr;
    uint64_t clock = 0;
    std::atomic<bool> suspended{false};
    std::atomic<int> suspendArgument{0};

private:
    SystemImpl() = default;
    ~SystemImpl() = default;

    struct Placement {
        float left;
        float right;
        float stepScale;
    };

    std::unique_ptr<KitOutput> MakeOutput();
    void MixerLoop();
    void MixBlock(float* out);
    void MixGroup(ChannelGroupImpl& group, float* destination, bool parentPaused);
    void RunChain(ChannelGroupImpl& group);
    void RunReverbs(ChannelGroupImpl& group);
    float ReverbWeight(const ReverbImpl& reverb) const;
    void RenderVoice(Voice& voice, float* mix);
    void RenderDSPVoice(Voice& voice, float* mix);
    void RenderStreamVoice(Voice& voice, float* mix, unsigned int first, unsigned int last, double step,
                           const Placement& placement);
    void StreamLoop();
    void StartStreamThread();
    void StopStreamThread();
    // A pulled mix waits (bounded) until every stream has what it asked for.
    void WaitForStreams();
    void AddStream(SoundStream* stream);
    void RemoveStream(SoundStream* stream);
    FMOD_RESULT MakeStream(SoundImpl& sound, std::vector<unsigned char>& bytes, bool user, bool raw,
                           FMOD_SOUND_FORMAT format, int channels, const FMOD_CREATESOUNDEXINFO* info);
    // The channel a new playback takes, or voices.size() when none may.
    size_t ChooseVoice(FMOD_CHANNELINDEX index, int priority, FMOD_RESULT& result);
    Placement PlaceVoice(Voice& voice);
    void RecordHistory(ChannelGroupImpl& group, float gain);
    void SizeBuffers(ChannelGroupImpl& group);
    void EndVoicesOf(const SoundImpl* sound);
    Channel* HandleOf(size_t index) const;

    int m_Slot = -1;
    bool m_Initialized = false;
    bool m_Pulled = false;
    int m_OutputChannels = 2;
    std::vector<std::string> m_DriverNames;
    std::unique_ptr<KitOutput> m_Output;
    std::vector<float> m_Block;
    std::vector<float> m_SourceSilence;
    std::vector<float> m_SourceBlock;
    std::thread m_Mixer;
    std::atomic<bool> m_Running{false};
    std::atomic<std::thread::id> m_LockOwner{std::thread::id()};
    int m_LockDepth = 0;
    std::set<SoundImpl*> m_Sounds;
    std::set<ChannelGroupImpl*> m_Groups;
    std::set<DSPImpl*> m_DSPs;
    std::set<ReverbImpl*> m_Reverbs;
    std::thread m_StreamThread;
    std::atomic<bool> m_Streaming{false};
    std::mutex m_StreamsLock;
    std::condition_variable m_StreamsChanged;
    std::vector<SoundStream*> m_Streams;
};

}  // namespace FMOD
