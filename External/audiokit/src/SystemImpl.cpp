/*
 * Runs the whole audio system: it owns the sounds, groups, effects and reverbs, plays them on a
 * fixed array of voices and mixes those into blocks for an output. A block is built by walking the
 * group tree from the master: each group sums its voices and children, runs its effects and adds
 * the result to its parent. Blocks are asked for either by a mixer thread or by the caller through
 * Update and MixBlocks, never both. A separate thread decodes streams ahead. One recursive lock
 * guards voices and the graph, and a second guards the list of streams.
 */
#include "SystemImpl.h"

#include "KitTesting.h"
#include "OpenALOutput.h"
#include "SndfileDecoder.h"
#include "TrackerDecoder.h"
#include "UserFile.h"
#include "WavFileOutput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace FMOD {

namespace {

// The 40 generation bits sit above 24 bits of slot and index, which fills a 64-bit pointer
// exactly.
static_assert(sizeof(uintptr_t) == 8, "channel handles pack a 40-bit generation");

// A handle has 8 bits for the slot, so this cannot grow without changing the handle layout.
constexpr int kMaxSystems = 256;
// Must stay at or below 4096, because a handle carries the voice index in 12 bits.
constexpr int kMaxChannels = 4093;
constexpr unsigned int kMaxBufferLength = 16384;
// Script-made sounds are read in pieces no larger than the decode buffer.
constexpr unsigned int kReadChunkBytes = 16384;
constexpr uint64_t kGenerationMask = (uint64_t(1) << 40) - 1;

// Live systems by slot, null meaning free. LockVoice uses it to get from a channel handle back to
// its system; the entries are atomic because slots are claimed and read without a lock.
std::array<std::atomic<SystemImpl*>, kMaxSystems> gSystems{};

// The raw mode takes the count set through SetSoftwareFormat, or 2 if that is 0; stereo and the
// modes not named here also give 2.
int ChannelsOfSpeakerMode(FMOD_SPEAKERMODE mode, int rawChannels) {
    switch (mode) {
    case FMOD_SPEAKERMODE_RAW:
        return rawChannels > 0 ? rawChannels : 2;
    case FMOD_SPEAKERMODE_MONO:
        return 1;
    case FMOD_SPEAKERMODE_QUAD:
        return 4;
    case FMOD_SPEAKERMODE_SURROUND:
        return 5;
    case FMOD_SPEAKERMODE_5POINT1:
        return 6;
    case FMOD_SPEAKERMODE_7POINT1:
        return 8;
    default:
        return 2;
    }
}

bool IsDeviceOutput(FMOD_OUTPUTTYPE type) { return type == FMOD_OUTPUTTYPE_AUTODETECT || type == FMOD_OUTPUTTYPE_OPENAL; }

}  // namespace

// Claims the first free slot with a compare-and-swap, so two threads creating systems at once
// cannot end up in the same one.
FMOD_RESULT SystemImpl::Create(System** system) {
    if (system == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *system = nullptr;
    if (FMOD_RESULT injected = InjectedResult("System_Create")) {
        return injected;
    }
    SystemImpl* created = new SystemImpl();
    for (int slot = 0; slot < kMaxSystems; ++slot) {
        // Has to be reset for every slot: a failed exchange overwrites it with the pointer it
        // found there.
        SystemImpl* expected = nullptr;
        if (gSystems[slot].compare_exchange_strong(expected, created)) {
            created->m_Slot = slot;
            *system = created;
            return FMOD_OK;
        }
    }
    // All 256 slots are taken, so the new system is thrown away.
    delete created;
    return FMOD_ERR_MEMORY;
}

FMOD_RESULT SystemImpl::Release() {
    // Goes first because it joins both threads; after it nothing else is mixing or decoding the
    // objects deleted below. It also takes the master group out of m_Groups, so the loop does not
    // delete it again.
    Close();
    // The list holds plain pointers into the sounds, so it is emptied before they go.
    m_Streams.clear();
    for (SoundImpl* sound : m_Sounds) {
        delete sound;
    }
    for (ChannelGroupImpl* group : m_Groups) {
        delete group;
    }
    for (DSPImpl* dsp : m_DSPs) {
        delete dsp;
    }
    for (ReverbImpl* reverb : m_Reverbs) {
        delete reverb;
    }
    // From here on, channel handles of this system find an empty slot and are refused.
    gSystems[m_Slot] = nullptr;
    delete this;
    return FMOD_OK;
}

// Handle bits: 4-15 the channel index, 16-23 the system's slot, 24-63 the generation.
Channel* SystemImpl::HandleOf(size_t index) const {
    // Generation 1, slot 0 and index 2 give 0x1000020. The result only looks like a pointer and
    // must never be dereferenced; LockVoice takes it apart again.
    uintptr_t value = (static_cast<uintptr_t>(voices[index].generation & kGenerationMask) << 24) |
                      (static_cast<uintptr_t>(m_Slot) << 16) | (static_cast<uintptr_t>(index) << 4);
    return reinterpret_cast<Channel*>(value);
}

// Resolves a channel handle to its voice, or answers null if that playback is over. The lock is
// moved into the caller's guard, and the voice may be used only as long as the guard is held.
SystemImpl* SystemImpl::LockVoice(Channel* channel, Voice*& voice, std::unique_lock<std::recursive_mutex>& guard) {
    uintptr_t value = reinterpret_cast<uintptr_t>(channel);
    size_t index = (value >> 4) & 0xFFF;
    int slot = static_cast<int>((value >> 16) & 0xFF);
    uint64_t generation = value >> 24;
    SystemImpl* system = gSystems[slot].load();
    // A null channel decodes to generation 0, so it is refused here without taking the lock.
    if (system == nullptr || generation == 0) {
        return nullptr;
    }
    guard = std::unique_lock<std::recursive_mutex>(system->lock);
    if (index >= system->voices.size()) {
        return nullptr;
    }
    Voice& candidate = system->voices[index];
    // The generation rises with each new playback on a voice, so a handle kept from an earlier
    // sound does not match the one playing there now. The voice's value is masked because the
    // handle carries just 40 bits of it.
    if (!candidate.playing || (candidate.generation & kGenerationMask) != generation) {
        return nullptr;
    }
    voice = &candidate;
    return system;
}

FMOD_RESULT SystemImpl::SetOutput(FMOD_OUTPUTTYPE output) {
    if (FMOD_RESULT injected = InjectedResult("System::setOutput")) {
        return injected;
    }
    if (m_Initialized) {
        return FMOD_ERR_INITIALIZED;
    }
    // The unknown type lies inside the accepted range and needs its own test.
    if (output < FMOD_OUTPUTTYPE_AUTODETECT || output > FMOD_OUTPUTTYPE_OPENAL || output == FMOD_OUTPUTTYPE_UNKNOWN) {
        return FMOD_ERR_INVALID_PARAM;
    }
    outputType = output;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::GetNumDrivers(int* count) {
    if (count == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *count = 0;
    if (FMOD_RESULT injected = InjectedResult("System::getNumDrivers")) {
        return injected;
    }
    if (!IsDeviceOutput(outputType)) {
        *count = 1;
        return FMOD_OK;
    }
    StandInDevices standIn = GetStandInDevices();
    if (standIn.active) {
        *count = standIn.count;
        return FMOD_OK;
    }
    m_DriverNames = OpenALOutput::ListDevices();
    *count = static_cast<int>(m_DriverNames.size());
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::GetDriverCaps(int id, FMOD_CAPS* caps, int* rate, FMOD_SPEAKERMODE* mode) {
    if (FMOD_RESULT injected = InjectedResult("System::getDriverCaps")) {
        return injected;
    }
    int count = 0;
    // The result is not needed: on an injected failure count stays 0 and the range test refuses
    // every id.
    GetNumDrivers(&count);
    if (id < 0 || id >= count) {
        return FMOD_ERR_INVALID_PARAM;
    }
    FMOD_CAPS driverCaps = FMOD_CAPS_OUTPUT_FORMAT_PCM16;
    FMOD_SPEAKERMODE driverMode = FMOD_SPEAKERMODE_STEREO;
    if (!IsDeviceOutput(outputType)) {
        driverCaps = FMOD_CAPS_NONE;
    } else if (GetStandInDevices().active) {
        driverCaps = GetStandInDevices().caps;
        driverMode = GetStandInDevices().speakerMode;
    }
    if (caps != nullptr) {
        *caps = driverCaps;
    }
    // This is the system's mixing rate, not one asked of the device.
    if (rate != nullptr) {
        *rate = sampleRate;
    }
    if (mode != nullptr) {
        *mode = driverMode;
    }
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::GetDriverName(int id, char* name, int length) {
    int count = 0;
    // Called for the range check, but also for its side effect of refreshing the names used below.
    GetNumDrivers(&count);
    if (id < 0 || id >= count) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::string text = !IsDeviceOutput(outputType) ? "No sound"
                       : static_cast<size_t>(id) < m_DriverNames.size() ? m_DriverNames[id]
                                                                        : "Stand-in device";
    if (name != nullptr && length > 0) {
        // strncpy adds no terminator when the text fills the space, so the last byte is set by
        // hand. With length 4, "No sound" comes out as "No " and a terminator.
        std::strncpy(name, text.c_str(), static_cast<size_t>(length) - 1);
        name[length - 1] = '\0';
    }
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::SetDriver(int id) {
    int count = 0;
    GetNumDrivers(&count);
    // When there are no drivers at all, every id from 0 up is accepted; MakeOutput then falls back
    // to a silent output.
    if (id < 0 || (id >= count && count > 0)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    driver = id;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::SetSoftwareFormat(int rate, FMOD_SOUND_FORMAT format, int outputChannels, int inputChannels,
                                          FMOD_DSP_RESAMPLER method) {
    // The rate, channel count and resampler shape the buffers and effects made from Init onwards,
    // so they are fixed while the system runs.
    if (m_Initialized) {
        return FMOD_ERR_INITIALIZED;
    }
    // Zero is allowed for both channel counts; for the output it means no count was chosen, and
    // the raw speaker mode then uses 2.
    if (rate < 8000 || rate > 192000 || format < FMOD_SOUND_FORMAT_PCM8 || format > FMOD_SOUND_FORMAT_PCMFLOAT ||
        outputChannels < 0 || outputChannels > 16 || inputChannels < 0 || inputChannels > 16 ||
        method < FMOD_DSP_RESAMPLER_NOINTERP || method > FMOD_DSP_RESAMPLER_SPLINE) {
        return FMOD_ERR_INVALID_PARAM;
    }
    sampleRate = rate;
    softwareFormat = format;
    softwareOutputChannels = outputChannels;
    maxInputChannels = inputChannels;
    resampler = method;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::SetDSPBufferSize(unsigned int length, int count) {
    if (m_Initialized) {
        return FMOD_ERR_INITIALIZED;
    }
    // Both limits are inclusive: 16 to 16384 frames a block, 2 to 64 blocks.
    if (length < 16 || length > kMaxBufferLength || count < 2 || count > 64) {
        return FMOD_ERR_INVALID_PARAM;
    }
    bufferLength = length;
    bufferCount = count;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::SetSpeakerMode(FMOD_SPEAKERMODE mode) {
    if (FMOD_RESULT injected = InjectedResult("System::setSpeakerMode")) {
        return injected;
    }
    if (m_Initialized) {
        return FMOD_ERR_INITIALIZED;
    }
    if (mode < FMOD_SPEAKERMODE_RAW || mode >= FMOD_SPEAKERMODE_MAX) {
        return FMOD_ERR_INVALID_PARAM;
    }
    speakerMode = mode;
    return FMOD_OK;
}

// Picks the output for the chosen type and raises m_Pulled when blocks are to be asked for by the
// caller. It sets that flag but does not always clear it, so Init resets it beforehand.
std::unique_ptr<KitOutput> SystemImpl::MakeOutput() {
    // A run without a sound card can still be heard: the mix goes into this file, in real
    // time, or as the caller pulls it when the silent output is pulled.
    const char* heardFile = std::getenv("AUDIOKIT_WAV_FILE");
    const bool heard = heardFile != nullptr && *heardFile != '\0';
    // The file named in the environment replaces silent and device outputs alike. The two WAV
    // writer types keep their own file name.
    if (heard && (outputType == FMOD_OUTPUTTYPE_NOSOUND || IsDeviceOutput(outputType))) {
        return std::unique_ptr<KitOutput>(new WavFileOutput(heardFile, true));
    }
    if (heard && outputType == FMOD_OUTPUTTYPE_NOSOUND_NRT) {
        m_Pulled = true;
        return std::unique_ptr<KitOutput>(new WavFileOutput(heardFile, false));
    }
    switch (outputType) {
    case FMOD_OUTPUTTYPE_NOSOUND:
        return std::unique_ptr<KitOutput>(new NullOutput(true));
    case FMOD_OUTPUTTYPE_NOSOUND_NRT:
        m_Pulled = true;
        return std::unique_ptr<KitOutput>(new NullOutput(false));
    case FMOD_OUTPUTTYPE_WAVWRITER:
        return std::unique_ptr<KitOutput>(new WavFileOutput(outputFileName, true));
    case FMOD_OUTPUTTYPE_WAVWRITER_NRT:
        m_Pulled = true;
        return std::unique_ptr<KitOutput>(new WavFileOutput(outputFileName, false));
    default:
        break;
    }
    StandInDevices standIn = GetStandInDevices();
    if (standIn.active) {
        m_Pulled = standIn.count > 0;
        return std::unique_ptr<KitOutput>(new NullOutput(!m_Pulled));
    }
    m_DriverNames = OpenALOutput::ListDevices();
    // No device is not an error: the system still starts, and its mixer thread feeds a silent
    // output, so the clock moves and sounds end.
    if (m_DriverNames.empty()) {
        return std::unique_ptr<KitOutput>(new NullOutput(true));
    }
    // A driver index beyond the current list falls back to the first device, as the list may have
    // shrunk since SetDriver.
    size_t chosen = static_cast<size_t>(driver) < m_DriverNames.size() ? static_cast<size_t>(driver) : 0;
    return std::unique_ptr<KitOutput>(new OpenALOutput(m_DriverNames[chosen]));
}

// Opens the output before building anything, so when that fails the system stays uninitialized and
// Init can be called again with other settings.
FMOD_RESULT SystemImpl::Init(int maxChannels) {
    if (FMOD_RESULT injected = InjectedResult("System::init")) {
        return injected;
    }
    if (m_Initialized) {
        return FMOD_ERR_INITIALIZED;
    }
    if (maxChannels <= 0 || maxChannels > kMaxChannels) {
        return FMOD_ERR_INVALID_PARAM;
    }
    m_Pulled = false;
    m_OutputChannels = ChannelsOfSpeakerMode(speakerMode, softwareOutputChannels);
    std::unique_ptr<KitOutput> output = MakeOutput();
    if (!output->Open(sampleRate, m_OutputChannels, static_cast<int>(bufferLength), bufferCount)) {
        return FMOD_ERR_OUTPUT_INIT;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    m_Output = std::move(output);
    voices.assign(static_cast<size_t>(maxChannels), Voice());
    // One block of interleaved output: 1024 frames in stereo make 2048 floats.
    m_Block.assign(static_cast<size_t>(bufferLength) * m_OutputChannels, 0.0f);
    m_SourceSilence.assign(m_Block.size(), 0.0f);
    m_SourceBlock.assign(m_Block.size(), 0.0f);
    master = new ChannelGroupImpl(this, "master");
    m_Groups.insert(master);
    // Needs m_OutputChannels and bufferLength settled, since each group's buffers are as large as
    // the block.
    SizeBuffers(*master);
    clock = 0;
    m_Initialized = true;
    CountSystemInit();
    StartStreamThread();
    // With a pulled output no mixer thread exists, and blocks are made by Update and MixBlocks.
    // Otherwise m_Running is set before the thread starts, or its loop could end at once. Its
    // first block waits for the lock held here.
    if (!m_Pulled) {
        m_Running = true;
        m_Mixer = std::thread(&SystemImpl::MixerLoop, this);
    }
    return FMOD_OK;
}

// Ends playback and drops the output, but keeps sounds, effects, reverbs and groups other than the
// master, so they can be used after another Init. Calling it on a system that is not initialized
// is harmless.
FMOD_RESULT SystemImpl::Close() {
    if (!m_Initialized) {
        return FMOD_OK;
    }
    // The mixer finishes its block, callbacks included, before anything goes.
    m_Running = false;
    // The joins come before the lock is taken: the mixer needs that lock to finish its block, and
    // waiting for it with the lock held would never end.
    if (m_Mixer.joinable()) {
        m_Mixer.join();
    }
    StopStreamThread();
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (Voice& voice : voices) {
        EndVoice(voice);
    }
    voices.clear();
    // The remaining groups outlive the master, so their pointers to it are cleared here; they stay
    // out of the mix until they are added to a group again.
    for (ChannelGroupImpl* child : master->children) {
        child->parent = nullptr;
    }
    for (DSPImpl* dsp : master->chain) {
        dsp->group = nullptr;
    }
    // Taken out of the set before the delete, so that Release does not free the master a second
    // time.
    m_Groups.erase(master);
    delete master;
    master = nullptr;
    m_Output->Close();
    m_Output.reset();
    m_Initialized = false;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::Update() {
    // Stands before the initialized test, so device changes are reported even while the system is
    // closed.
    if (TakeDeviceListChange() && callback != nullptr) {
        callback(reinterpret_cast<FMOD_SYSTEM*>(static_cast<System*>(this)),
                 FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    // In pulled mode each update moves the sound on by exactly one block.
    if (m_Pulled) {
        MixBlocks(1, nullptr);
    }
    return FMOD_OK;
}

// Mixes count blocks at once for a pulled output; a system with a mixer thread refuses. If out is
// given, it must hold count * bufferLength * output channels floats, so 2 blocks of 1024 stereo
// frames need 4096.
FMOD_RESULT SystemImpl::MixBlocks(int count, float* out) {
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    if (!m_Pulled) {
        return FMOD_ERR_UNSUPPORTED;
    }
    for (int i = 0; i < count; ++i) {
        // Pulled blocks can come faster than real time, so the decoder gets a chance to catch up
        // first. The wait is done before the lock is taken, or other calls would be held up with
        // it.
        WaitForStreams();
        std::lock_guard<std::recursive_mutex> guard(lock);
        MixBlock(m_Block.data());
        m_Output->Write(m_Block.data(), static_cast<int>(bufferLength));
        if (out != nullptr) {
            std::copy(m_Block.begin(), m_Block.end(), out + static_cast<size_t>(i) * m_Block.size());
        }
    }
    return FMOD_OK;
}

// The mixer thread: one block whenever the output has room. While suspended it only polls every 2
// ms, so the clock and the playback positions stand still.
void SystemImpl::MixerLoop() {
    while (m_Running.load()) {
        if (suspended.load() || !m_Output->WaitForRoom()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        {
            std::lock_guard<std::recursive_mutex> guard(lock);
            MixBlock(m_Block.data());
        }
        // Written after the lock is released, so a slow output does not block API calls. m_Block
        // needs no guard here, because MixBlocks refuses to run while this thread is in use.
        m_Output->Write(m_Block.data(), static_cast<int>(bufferLength));
    }
}

// Builds one block; the caller holds the lock. The output is cleared first because MixGroup adds
// to it.
void SystemImpl::MixBlock(float* out) {
    std::fill(out, out + static_cast<size_t>(bufferLength) * m_OutputChannels, 0.0f);
    MixGroup(*master, out, false);
    // Advances after the mix, so while voices render, the clock is the number of the block's first
    // frame, which start and end clocks are measured against.
    clock += bufferLength;
}

// Mixes a group and everything below it into destination. Volumes multiply down the tree: a group
// at 0.5 inside another at 0.5 is heard at 0.25.
void SystemImpl::MixGroup(ChannelGroupImpl& group, float* destination, bool parentPaused) {
    bool paused = parentPaused || group.paused;
    std::fill(group.mix.begin(), group.mix.end(), 0.0f);
    // Pausing skips the voices, so their positions hold, but the group's effects still run on
    // silence and their tails can ring out.
    if (!paused) {
        for (Voice& voice : voices) {
            if (voice.playing && voice.group == &group) {
                if (voice.sourceDSP != nullptr) {
                    RenderDSPVoice(voice, group.mix.data());
                } else {
                    RenderVoice(voice, group.mix.data());
                }
            }
        }
    }
    for (ChannelGroupImpl* child : group.children) {
        MixGroup(*child, group.mix.data(), paused);
    }
    // Reverbs come once all groups have been added to the master and before its own effects, so
    // those process the reverb as well.
    if (&group == master) {
        RunReverbs(group);
    }
    RunChain(group);
    float gain = group.muted ? 0.0f : group.volume;
    // History exists only after ReadHistory has asked for it, so groups nobody watches skip the
    // cost.
    if (!group.history.empty()) {
        RecordHistory(group, gain);
    }
    for (size_t i = 0; i < group.mix.size(); ++i) {
        destination[i] += group.mix[i] * gain;
    }
}

// Effects take turns between two buffers: each reads one and writes the other, and the swap makes
// its output the next one's input. An effect that is skipped does not swap, so the signal passes
// it by.
void SystemImpl::RunChain(ChannelGroupImpl& group) {
    float* in = group.mix.data();
    float* out = group.scratch.data();
    for (DSPImpl* dsp : group.chain) {
        // An effect made for another channel count (before a restart) sits out.
        bool runs = dsp->effect != nullptr ? dsp->effect->Channels() == m_OutputChannels
                                           : dsp->description.read != nullptr;
        // A DSP that is playing on a voice of its own is left out, as it would otherwise process
        // two unrelated signals in each block.
        if (!dsp->active || dsp->bypass || !runs || dsp->playingAsSource) {
            continue;
        }
        if (dsp->effect != nullptr) {
            dsp->effect->Process(in, out, bufferLength);
        } else {
            // An output the callback leaves untouched passes the input on.
            std::copy(in, in + group.mix.size(), out);
            dsp->description.read(&dsp->state, in, out, bufferLength, m_OutputChannels, m_OutputChannels);
        }
        std::swap(in, out);
    }
    // After an odd number of effects the result sits in scratch: one effect leaves it there, two
    // bring it back. MixGroup reads only group.mix, so it is copied over.
    if (in != group.mix.data()) {
        std::copy(in, in + group.mix.size(), group.mix.data());
    }
}

// Full weight within the minimum distance, falling in a straight line to zero at the maximum. With
// limits 10 and 30, a listener at 15 gets (30 - 15) / 20 = 0.75.
float SystemImpl::ReverbWeight(const ReverbImpl& reverb) const {
    float dx = listenerPosition.x - reverb.position.x;
    float dy = listenerPosition.y - reverb.position.y;
    float dz = listenerPosition.z - reverb.position.z;
    float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    float minimum = std::max(reverb.minDistance, 0.0f);
    // Raising the maximum to at least the minimum means that, when both are equal, one of the two
    // distance tests below applies and the division by zero is never reached.
    float maximum = std::max(reverb.maxDistance, minimum);
    if (distance <= minimum) {
        return 1.0f;
    }
    return distance >= maximum ? 0.0f : (maximum - distance) / (maximum - minimum);
}

// The 3D reverbs the listener stands in, each heard at its weight, over the master's input.
void SystemImpl::RunReverbs(ChannelGroupImpl& group) {
    bool copied = false;
    for (ReverbImpl* reverb : m_Reverbs) {
        float weight = reverb->active ? ReverbWeight(*reverb) : 0.0f;
        // A reverb built for another channel count, before a restart, sits out like a mismatched
        // effect.
        if (weight <= 0.0f || reverb->network.Channels() != m_OutputChannels) {
            continue;
        }
        // The dry mix is copied once, before the first reverb adds to it, so each reverb hears the
        // dry sound and not the output of another. Scratch is free for this because RunChain comes
        // later.
        if (!copied) {
            std::copy(group.mix.begin(), group.mix.end(), group.scratch.begin());
            copied = true;
        }
        reverb->network.AddWet(group.scratch.data(), group.mix.data(), bufferLength, weight);
    }
}

namespace {

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

FMOD_VECTOR Minus(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Left and right gains of a pan: the centre keeps both sides whole.
void PanGains(float pan, float& left, float& right) {
    // Clamped because a pan beyond 1 would make a gain negative. A pan of 0.5 gives left 0.5 and
    // right 1.
    pan = std::max(-1.0f, std::min(1.0f, pan));
    left = pan <= 0.0f ? 1.0f : 1.0f - pan;
    right = pan >= 0.0f ? 1.0f : 1.0f + pan;
}

// Volume of a directional source as heard from the listener's side: full inside the inner cone,
// coneOutsideVolume beyond the outer one, and blended between them. distance must be the length of
// toListener, as it is used to normalize it.
float ConeGain(const Voice& voice, const FMOD_VECTOR& toListener, float distance) {
    if ((voice.coneInside >= 360.0f && voice.coneOutside >= 360.0f) || distance <= 0.0f) {
        return 1.0f;
    }
    // Without an orientation the cone points nowhere, so the source counts as sounding equally in
    // all directions.
    float length = std::sqrt(Dot(voice.coneOrientation, voice.coneOrientation));
    if (length <= 0.0f) {
        return 1.0f;
    }
    float cosine = Dot(voice.coneOrientation, toListener) / (length * distance);
    // Doubled because cone angles are given as the full opening, not as the distance from the
    // axis. The cosine is clamped because rounding can push it just past 1, where acos gives NaN.
    float angle = 2.0f * static_cast<float>(std::acos(std::max(-1.0f, std::min(1.0f, cosine))) * 180.0 / M_PI);
    if (angle <= voice.coneInside) {
        return 1.0f;
    }
    // The second test also covers an outer cone no wider than the inner one, which would make the
    // division below meaningless.
    if (angle >= voice.coneOutside || voice.coneOutside <= voice.coneInside) {
        return voice.coneOutsideVolume;
    }
    // With cones of 90 and 180 degrees and an outside volume of 0, a listener 67.5 degrees off the
    // axis is at 135, so t is 0.5 and the gain 0.5.
    float t = (angle - voice.coneInside) / (voice.coneOutside - voice.coneInside);
    return 1.0f + (voice.coneOutsideVolume - 1.0f) * t;
}

// One frame of a sound, between frames a and b, added to the output frame.
void MixFrame(float* out, const float* a, const float* b, float fraction, int channels, int outputs, float left,
              float right) {
    float average = (left + right) * 0.5f;
    // A mono sound is placed on the first two outputs only; any further speakers get nothing from
    // it.
    if (channels == 1) {
        float sample = a[0] + (b[0] - a[0]) * fraction;
        if (outputs > 1) {
            out[0] += sample * left;
            out[1] += sample * right;
        } else {
            out[0] += sample * average;
        }
    } else if (outputs == 1) {
        // Averaged rather than summed, so a stereo sound on a mono output stays within its
        // original range.
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += a[c] + (b[c] - a[c]) * fraction;
        }
        out[0] += sum / channels * average;
    } else {
        // Channels map one to one: sound channels without an output are dropped, and outputs
        // without a sound channel stay as they are. Those past the first two take the mean of both
        // side gains.
        int shared = std::min(channels, outputs);
        for (int c = 0; c < shared; ++c) {
            float side = c == 0 ? left : (c == 1 ? right : average);
            out[c] += (a[c] + (b[c] - a[c]) * fraction) * side;
        }
    }
}

}  // namespace

// Works out the side gains and the pitch factor of a voice for one block. It may call the roll-off
// callback, which can end this voice, so callers must check voice.playing afterwards.
SystemImpl::Placement SystemImpl::PlaceVoice(Voice& voice) {
    float gain = voice.muted ? 0.0f : voice.volume;
    Placement placement = {1.0f, 1.0f, 1.0f};
    float pan = voice.pan;
    if (voice.mode & FMOD_3D) {
        bool headRelative = (voice.mode & FMOD_3D_HEADRELATIVE) != 0;
        // A head-relative position is already an offset from the listener, so the listener's place
        // is not subtracted.
        FMOD_VECTOR offset = headRelative ? voice.position3D : Minus(voice.position3D, listenerPosition);
        float distance = std::sqrt(Dot(offset, offset));
        float attenuation = 1.0f;
        float minimum = std::max(voice.minDistance, 0.0f);
        float maximum = std::max(voice.maxDistance, minimum);
        // The callback runs with the system lock held; the lock is recursive, so the callback can
        // use the channel handle it is given. The voice index comes from pointer arithmetic, so
        // the voice must be an element of voices.
        if ((voice.mode & FMOD_3D_CUSTOMROLLOFF) && rolloffCallback != nullptr) {
            attenuation = rolloffCallback(
                reinterpret_cast<FMOD_CHANNEL*>(HandleOf(static_cast<size_t>(&voice - voices.data()))), distance);
        } else if (voice.mode & FMOD_3D_LINEARROLLOFF) {
            // With limits 1 and 11, a distance of 6 gives 0.5.
            attenuation = distance <= minimum ? 1.0f
                          : distance >= maximum ? 0.0f
                                                : (maximum - distance) / (maximum - minimum);
        } else {
            // Inverse roll-off. With minimum 1 and scale 1, a distance of 4 gives 1 / (1 + 3) =
            // 0.25. Past the maximum the sound gets no quieter but stays at the level it had
            // there.
            float clamped = std::min(distance, maximum);
            attenuation = clamped <= minimum ? 1.0f : minimum / (minimum + rolloffScale * (clamped - minimum));
        }
        FMOD_VECTOR toListener = {-offset.x, -offset.y, -offset.z};
        gain *= attenuation * ConeGain(voice, toListener, distance);
        // The cross product of up and forward: up (0,1,0) with forward (0,0,1) gives (1,0,0), so a
        // positive side means to the right. The listener's vectors should be of unit length for
        // side to stay between -1 and 1.
        FMOD_VECTOR right = headRelative ? FMOD_VECTOR{1, 0, 0}
                                         : FMOD_VECTOR{listenerUp.y * listenerForward.z - listenerUp.z * listenerForward.y,
                                                       listenerUp.z * listenerForward.x - listenerUp.x * listenerForward.z,
                                                       listenerUp.x * listenerForward.y - listenerUp.y * listenerForward.x};
        float side = distance > 0.0f ? Dot(offset, right) / distance : 0.0f;
        // Spread takes the direction away: 0 keeps it whole, 180 halves it and 360 centres the
        // sound.
        float directional = side * (1.0f - std::max(0.0f, std::min(360.0f, voice.spread)) / 360.0f);
        // Blends the channel's own pan with the one from the position; a pan level of 1 uses the
        // position alone.
        pan = pan * (1.0f - voice.panLevel) + directional * voice.panLevel;
        float scale = dopplerScale * voice.dopplerLevel;
        if (distance > 0.0f && scale > 0.0f) {
            float speed = 340.0f * distanceFactor;
            float away = Dot(voice.velocity3D, offset) / distance;
            float toward = headRelative ? 0.0f : Dot(listenerVelocity, offset) / distance;
            // Doppler ratio. At a speed of sound of 340 and scale 1, a source approaching at 34
            // gives 340 / 306, about 1.11. The divisor is held at a tenth of that speed or more,
            // so a source as fast as sound neither divides by zero nor turns the pitch negative.
            float ratio = (speed + toward * scale) / std::max(speed * 0.1f, speed + away * scale);
            placement.stepScale = std::max(0.1f, std::min(10.0f, ratio));
        }
    }
    PanGains(pan, placement.left, placement.right);
    placement.left *= gain;
    placement.right *= gain;
    // The gain before panning, so turning a sound to one side does not change its audibility.
    voice.audibility = gain;
    return placement;
}

// Adds one block of a voice to its group's mix. It plays only the frames between the start and end
// clocks, stepping through the sound at a fractional rate, and ends the voice when the sound or
// its time runs out.
void SystemImpl::RenderVoice(Voice& voice, float* mix) {
    if (voice.paused) {
        return;
    }
    uint64_t blockEnd = clock + bufferLength;
    if (voice.startClock >= blockEnd) {
        return;
    }
    const SoundImpl& sound = *voice.sound;
    // A sound without frames could never advance, and its zero length must not reach the fmod
    // below.
    if (sound.stream == nullptr && sound.frames == 0) {
        EndVoice(voice);
        return;
    }
    // With the clock at 1000 and a start at 1100, the voice begins at frame 100 of the block, so
    // starts are exact to the frame.
    unsigned int first = voice.startClock > clock ? static_cast<unsigned int>(voice.startClock - clock) : 0;
    unsigned int last = bufferLength;
    // An end clock of 0 means none is set.
    bool endsHere = voice.endClock != 0 && voice.endClock <= blockEnd;
    if (endsHere) {
        last = voice.endClock > clock ? static_cast<unsigned int>(voice.endClock - clock) : 0;
        // An end before the start would make last smaller than first; this turns it into an empty
        // range.
        last = std::max(first, last);
    }
    // The roll-off callback may stop this very channel.
    Placement placement = PlaceVoice(voice);
    if (!voice.playing) {
        return;
    }
    // Sound frames per output frame: a 44100 Hz sound in a 48000 Hz mix moves on by 0.91875 each
    // time.
    double step = voice.frequency * placement.stepScale / sampleRate;
    if (sound.stream != nullptr) {
        RenderStreamVoice(voice, mix, first, last, step, placement);
        if (endsHere) {
            EndVoice(voice);
        }
        return;
    }
    bool interpolate = resampler != FMOD_DSP_RESAMPLER_NOINTERP;
    int channels = sound.channels;
    int outputs = m_OutputChannels;
    double length = sound.frames;
    for (unsigned int frame = first; frame < last; ++frame) {
        // Checked before each frame is read, so the index below is within the sound. A negative
        // frequency plays backwards and runs out below zero.
        if (voice.position >= length || voice.position < 0.0) {
            if (!voice.loop) {
                EndVoice(voice);
                return;
            }
            // With 1000 frames, position 1002.5 wraps to 2.5 and -3 wraps to 997. The fraction is
            // kept, so the loop point adds no timing error.
            voice.position = std::fmod(voice.position, length);
            if (voice.position < 0.0) {
                voice.position += length;
            }
        }
        unsigned int index = static_cast<unsigned int>(voice.position);
        float fraction = interpolate ? static_cast<float>(voice.position - index) : 0.0f;
        // The neighbour to interpolate towards: the last frame of a loop leads into frame 0, while
        // otherwise it repeats itself so that nothing past the end is read.
        unsigned int next = index + 1 < sound.frames ? index + 1 : (voice.loop ? 0 : index);
        MixFrame(mix + static_cast<size_t>(frame) * outputs, &sound.samples[static_cast<size_t>(index) * channels],
                 &sound.samples[static_cast<size_t>(next) * channels], fraction, channels, outputs, placement.left,
                 placement.right);
        voice.position += step;
    }
    if (endsHere) {
        EndVoice(voice);
    }
}

// Frames of the stream's ring; a frame not decoded yet holds the playback where it is.
void SystemImpl::RenderStreamVoice(Voice& voice, float* mix, unsigned int first, unsigned int last, double step,
                                   const Placement& placement) {
    SoundStream& stream = *voice.sound->stream;
    const int channels = voice.sound->channels;
    const int outputs = m_OutputChannels;
    const bool interpolate = resampler != FMOD_DSP_RESAMPLER_NOINTERP;
    SoundStream::View view;
    // The stream's lock is taken while the system lock is held. It keeps the ring and its limits
    // steady until the frames are mixed.
    std::unique_lock<std::mutex> guard = stream.Lock(view);
    bool ended = false;
    for (unsigned int frame = first; frame < last; ++frame) {
        uint64_t index = static_cast<uint64_t>(voice.streamCursor);
        // The end of the sound is tested before the end of the decoded frames. The other way
        // round, a finished stream would look like one still waiting for data and the voice would
        // never end.
        if (index >= view.finish) {
            ended = true;
            break;
        }
        // Leaving the loop without moving the cursor makes a late decoder cost a gap of silence,
        // not a jump in the sound.
        if (index >= view.end || index < view.begin) {
            break;
        }
        // At the newest decoded frame there is no neighbour yet, so the frame stands in for its
        // own.
        uint64_t next = index + 1 < view.end ? index + 1 : index;
        float fraction = interpolate ? static_cast<float>(voice.streamCursor - static_cast<double>(index)) : 0.0f;
        MixFrame(mix + static_cast<size_t>(frame) * outputs,
                 view.ring + static_cast<size_t>(index % view.capacity) * channels,
                 view.ring + static_cast<size_t>(next % view.capacity) * channels, fraction, channels, outputs,
                 placement.left, placement.right);
        voice.streamCursor += step;
    }
    // The cursor counts frames of the stream's growing timeline; it is translated here so that
    // voice.position is a place in the sound, as for other sounds.
    voice.position = stream.SoundFrameAt(voice.streamCursor);
    // Lets the decoder reuse the room before the cursor; without this the ring would stay full and
    // the stream would stall.
    stream.Release(static_cast<uint64_t>(voice.streamCursor));
    guard.unlock();
    if (ended) {
        EndVoice(voice);
    }
}

// Keeps the group's most recent output, volume included, in a ring that wraps by frame.
void SystemImpl::RecordHistory(ChannelGroupImpl& group, float gain) {
    size_t frameSize = static_cast<size_t>(m_OutputChannels);
    size_t capacity = group.history.size() / frameSize;
    for (unsigned int frame = 0; frame < bufferLength; ++frame) {
        for (size_t c = 0; c < frameSize; ++c) {
            group.history[group.historyWrite * frameSize + c] = group.mix[frame * frameSize + c] * gain;
        }
        group.historyWrite = (group.historyWrite + 1) % capacity;
    }
}

// Gives the last frames of one output channel, oldest first. Recording begins with the first call,
// which therefore reads silence, and real samples arrive with the blocks mixed after it.
FMOD_RESULT SystemImpl::ReadHistory(ChannelGroupImpl& group, int frames, int channel, float* out) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (out == nullptr || frames <= 0 || frames > kHistoryFrames || channel < 0 || channel >= m_OutputChannels) {
        return FMOD_ERR_INVALID_PARAM;
    }
    size_t frameSize = static_cast<size_t>(m_OutputChannels);
    // Also true after SizeBuffers has cleared the history, so recording starts over then.
    if (group.history.size() != kHistoryFrames * frameSize) {
        group.history.assign(kHistoryFrames * frameSize, 0.0f);
        group.historyWrite = 0;
    }
    // kHistoryFrames is added before the subtraction because the values are unsigned: a write
    // position of 100 less 256 frames would otherwise wrap around.
    size_t start = (group.historyWrite + kHistoryFrames - static_cast<size_t>(frames)) % kHistoryFrames;
    for (int i = 0; i < frames; ++i) {
        out[i] = group.history[((start + static_cast<size_t>(i)) % kHistoryFrames) * frameSize +
                               static_cast<size_t>(channel)];
    }
    return FMOD_OK;
}

// Frees a voice and can be repeated without harm. The generation is kept, so the next playback can
// count on from it; until then the cleared playing flag is what invalidates old handles.
void SystemImpl::EndVoice(Voice& voice) {
    if (voice.sourceDSP != nullptr) {
        // Lets the DSP run in a group's chain again.
        voice.sourceDSP->playingAsSource = false;
        voice.sourceDSP = nullptr;
    }
    voice.playing = false;
    voice.sound = nullptr;
    voice.group = nullptr;
    voice.userData = nullptr;
}

// Counts only the voices directly in this group, not those of its children.
int SystemImpl::CountVoices(const ChannelGroupImpl* group) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    int count = 0;
    for (const Voice& voice : voices) {
        count += voice.playing && voice.group == group ? 1 : 0;
    }
    return count;
}

// Fits the buffers of a group and all its descendants to the current block size and channel count.
// Clearing the history turns recording off until it is read again.
void SystemImpl::SizeBuffers(ChannelGroupImpl& group) {
    size_t size = static_cast<size_t>(bufferLength) * m_OutputChannels;
    group.mix.assign(size, 0.0f);
    group.scratch.assign(size, 0.0f);
    group.history.clear();
    for (ChannelGroupImpl* child : group.children) {
        SizeBuffers(*child);
    }
}

// The caller holds the lock. Needed before a sound is deleted, because voices keep plain pointers
// to it.
void SystemImpl::EndVoicesOf(const SoundImpl* sound) {
    for (Voice& voice : voices) {
        if (voice.playing && voice.sound == sound) {
            EndVoice(voice);
        }
    }
}

// Loads a sound in three steps: collect its bytes from a callback, memory, user file functions or
// a file; decode them whole or wrap them in a stream; then register the result. Until registration
// the unique_ptr owns the sound, so each early return frees it.
FMOD_RESULT SystemImpl::CreateSound(const char* nameOrData, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* info,
                                    Sound** sound) {
    if (sound == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *sound = nullptr;
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    bool user = (mode & FMOD_OPENUSER) != 0;
    bool memory = (mode & (FMOD_OPENMEMORY | FMOD_OPENMEMORY_POINT)) != 0;
    if ((user || memory) && info == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    if (!user && nameOrData == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    bool raw = user || (mode & FMOD_OPENRAW) != 0;
    FMOD_SOUND_FORMAT format = info && info->format != FMOD_SOUND_FORMAT_NONE ? info->format : FMOD_SOUND_FORMAT_PCM16;
    // A raw file falls back to stereo at 44100 Hz. A script-made sound gets 0 instead and is
    // refused below, as only its maker knows its layout.
    int channels = info && info->numchannels > 0 ? info->numchannels : (user ? 0 : 2);
    int frequency = info && info->defaultfrequency > 0 ? info->defaultfrequency : (user ? 0 : 44100);
    if (raw && (SoundImpl::BitsOf(format) == 0 || channels <= 0 || channels > 16 || frequency <= 0)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::unique_ptr<SoundImpl> made(new SoundImpl(this));
    made->mode = mode;
    made->userData = info ? info->userdata : nullptr;
    made->defaultFrequency = static_cast<float>(frequency);
    made->type = user ? FMOD_SOUND_TYPE_USER : FMOD_SOUND_TYPE_RAW;
    std::vector<unsigned char> bytes;
    const bool streamed = (mode & FMOD_CREATESTREAM) != 0;
    if (user && streamed) {
        // The reader is asked block by block while the sound plays.
    } else if (user) {
        unsigned int frameBytes = static_cast<unsigned int>(channels * SoundImpl::BitsOf(format) / 8);
        // Rounded down to whole frames: 10 bytes of stereo PCM16, at 4 bytes a frame, become 8.
        // The bytes start as zeros, so parts the reader leaves alone are silent in signed formats.
        bytes.assign(info->length / frameBytes * frameBytes, 0);
        // The reader sees the sound as its own (user data and all) while it fills it.
        *sound = made.get();
        // 40000 bytes are asked for as 16384, 16384 and 7232. Without a callback the loop is
        // skipped and the zeros stay.
        for (size_t offset = 0; info->pcmreadcallback != nullptr && offset < bytes.size(); offset += kReadChunkBytes) {
            unsigned int piece = static_cast<unsigned int>(std::min<size_t>(kReadChunkBytes, bytes.size() - offset));
            info->pcmreadcallback(reinterpret_cast<FMOD_SOUND*>(static_cast<Sound*>(made.get())), &bytes[offset],
                                  piece);
        }
        *sound = nullptr;
    } else if (memory) {
        const unsigned char* data = reinterpret_cast<const unsigned char*>(nameOrData) + info->fileoffset;
        // The data is copied even for FMOD_OPENMEMORY_POINT, so the caller may free its buffer
        // after this call.
        bytes.assign(data, data + info->length);
    } else if (info != nullptr && info->useropen != nullptr && info->userread != nullptr) {
        if (FMOD_RESULT result = ReadUserFile(nameOrData, *info, bytes)) {
            return result;
        }
    } else {
        std::ifstream file(nameOrData, std::ios::binary);
        if (!file) {
            return FMOD_ERR_FILE_NOTFOUND;
        }
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // A region of the file, as a stream of a clip inside a bigger file asks.
        if (info != nullptr && info->length > 0) {
            // Both ends are clamped to the file: in 1000 bytes, offset 900 with length 200 gives
            // the last 100, and an offset past the end gives nothing.
            size_t begin = std::min<size_t>(info->fileoffset, bytes.size());
            size_t end = std::min<size_t>(begin + info->length, bytes.size());
            bytes = std::vector<unsigned char>(bytes.begin() + static_cast<long>(begin),
                                               bytes.begin() + static_cast<long>(end));
        }
    }
    if (streamed) {
        if (FMOD_RESULT result = MakeStream(*made, bytes, user, raw, format, channels, info)) {
            return result;
        }
    } else if (raw) {
        made->DecodePCM(bytes.data(), static_cast<unsigned int>(bytes.size()), format, channels);
    } else {
        DecodedSound decoded;
        // The tracker decoder is tried only when the container decoder fails; it also takes the
        // mixing rate.
        if (!DecodeContainer(bytes.data(), bytes.size(), decoded) &&
            !DecodeTracker(bytes.data(), bytes.size(), sampleRate, decoded)) {
            return FMOD_ERR_FORMAT;
        }
        made->type = decoded.type;
        made->format = decoded.format;
        made->channels = decoded.channels;
        made->defaultFrequency = static_cast<float>(decoded.frequency);
        // Samples are interleaved, so 2000 of them in stereo are 1000 frames.
        made->frames = static_cast<unsigned int>(decoded.samples.size() / decoded.channels);
        made->samples.swap(decoded.samples);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        m_Sounds.insert(made.get());
    }
    // The stream thread may start on it at once, so this waits until the sound is complete.
    if (made->stream != nullptr) {
        AddStream(made->stream.get());
    }
    *sound = made.release();
    return FMOD_OK;
}

// Sets up the sound's facts, its decoder and its ring. Raw and user sounds are described by the
// caller, encoded ones by what the decoder finds.
FMOD_RESULT SystemImpl::MakeStream(SoundImpl& sound, std::vector<unsigned char>& bytes, bool user, bool raw,
                                   FMOD_SOUND_FORMAT format, int channels, const FMOD_CREATESOUNDEXINFO* info) {
    std::unique_ptr<StreamDecoder> decoder;
    if (user || raw) {
        sound.format = format;
        sound.channels = channels;
        const unsigned int frameBytes = sound.BytesPerFrame();
        // Counted before the bytes are moved into the decoder, which would leave the vector empty.
        // Incomplete frames at the end are dropped.
        sound.frames = static_cast<unsigned int>((user ? info->length : bytes.size()) / frameBytes);
        decoder = user ? OpenUserStream(&sound, *info, format, channels, sound.frames)
                       : OpenPCMStream(std::move(bytes), format, channels);
    } else {
        StreamFacts facts;
        decoder = OpenEncodedStream(std::move(bytes), sampleRate, facts);
        if (decoder == nullptr) {
            return FMOD_ERR_FORMAT;
        }
        sound.type = facts.type;
        sound.format = facts.format;
        sound.channels = facts.channels;
        sound.defaultFrequency = static_cast<float>(facts.frequency);
        sound.frames = facts.frames;
    }
    // Blocks of the decode buffer (a reader is never asked for more), enough of them to
    // cover two mix blocks besides the one being filled.
    const unsigned int decodeBytes = info != nullptr && info->decodebuffersize > 0 ? info->decodebuffersize
                                                                                  : kReadChunkBytes;
    // At the default 16384 bytes, stereo PCM16 gets blocks of 4096 frames.
    const unsigned int blockFrames = std::max(64u, decodeBytes / std::max(1u, sound.BytesPerFrame()));
    // The division rounds up. For mix blocks of 16384 frames and ring blocks of 4096, that is 8 +
    // 2 = 10; for mix blocks of 1024 it would be 3, so the minimum of 4 applies.
    const int blockCount = std::max(4, static_cast<int>((2 * bufferLength + blockFrames - 1) / blockFrames) + 2);
    sound.stream.reset(new SoundStream(std::move(decoder), sound.channels, blockFrames, blockCount));
    return FMOD_OK;
}

void SystemImpl::StartStreamThread() {
    // Set before the thread exists, since the loop ends as soon as it finds the flag down.
    m_Streaming = true;
    m_StreamThread = std::thread(&SystemImpl::StreamLoop, this);
}

void SystemImpl::StopStreamThread() {
    {
        // Lowered under the lock so that the thread cannot test the flag, miss the notice and then
        // go to sleep. The join happens outside this scope, because the thread needs the lock to
        // leave its wait.
        std::lock_guard<std::mutex> guard(m_StreamsLock);
        m_Streaming = false;
    }
    m_StreamsChanged.notify_all();
    if (m_StreamThread.joinable()) {
        m_StreamThread.join();
    }
}

// Gives each stream at most one block per pass, so a stream with much to decode cannot starve the
// others. The list lock is held while decoding, so a stream cannot be removed in the middle of a
// block.
void SystemImpl::StreamLoop() {
    std::unique_lock<std::mutex> guard(m_StreamsLock);
    while (m_Streaming.load()) {
        bool worked = false;
        for (SoundStream* stream : m_Streams) {
            // DecodeAhead stands first in the expression; with the operands swapped, streams after
            // the first busy one would be skipped.
            worked = stream->DecodeAhead() || worked;
        }
        // Wakes a pulled mix in WaitForStreams to look at the streams again.
        m_StreamsChanged.notify_all();
        if (worked) {
            // Lets a stream leave, or a mix check, between passes.
            guard.unlock();
            std::this_thread::yield();
            guard.lock();
        } else {
            // The timeout matters: the mixer frees room in a ring without a notice, so the thread
            // has to look for itself.
            m_StreamsChanged.wait_for(guard, std::chrono::milliseconds(5));
        }
    }
}

// Holds a pulled mix until all streams have decoded as far as they can, so its result does not
// depend on thread timing unless the limit runs out.
void SystemImpl::WaitForStreams() {
    std::unique_lock<std::mutex> guard(m_StreamsLock);
    if (m_Streams.empty() || !m_Streaming.load()) {
        return;
    }
    // Rouses the stream thread from its idle wait, so decoding starts now and not at the end of
    // its pause.
    m_StreamsChanged.notify_all();
    // Bounded, so that a reader that never returns costs time but not the mix.
    m_StreamsChanged.wait_for(guard, std::chrono::seconds(2), [this] {
        return std::all_of(m_Streams.begin(), m_Streams.end(), [](SoundStream* stream) { return stream->Settled(); });
    });
}

void SystemImpl::AddStream(SoundStream* stream) {
    {
        std::lock_guard<std::mutex> guard(m_StreamsLock);
        m_Streams.push_back(stream);
    }
    m_StreamsChanged.notify_all();
}

void SystemImpl::RemoveStream(SoundStream* stream) {
    // StreamLoop holds this lock through a pass. Once it is obtained here, no block of this stream
    // is being decoded, and none will be after the erase.
    std::lock_guard<std::mutex> guard(m_StreamsLock);
    m_Streams.erase(std::remove(m_Streams.begin(), m_Streams.end(), stream), m_Streams.end());
}

FMOD_RESULT SystemImpl::ReleaseSound(SoundImpl* sound) {
    // Waits for a block the stream thread is decoding for this sound.
    if (sound->stream != nullptr) {
        // Done before the system lock is taken, so a slow decode delays this caller but not the
        // mixer.
        RemoveStream(sound->stream.get());
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Voices must let go of the sound before it is deleted, or the next block would read freed
    // samples.
    EndVoicesOf(sound);
    m_Sounds.erase(sound);
    delete sound;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::CreateGroup(const char* name, ChannelGroup** group) {
    if (group == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *group = nullptr;
    if (FMOD_RESULT injected = InjectedResult("System::createChannelGroup")) {
        return injected;
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    ChannelGroupImpl* made = new ChannelGroupImpl(this, name);
    // The buffers must be sized before the group joins the tree, because MixGroup adds up to the
    // full size of group.mix.
    SizeBuffers(*made);
    made->parent = master;
    master->children.push_back(made);
    m_Groups.insert(made);
    *group = made;
    return FMOD_OK;
}

// Removes a group without stopping what plays in it: its voices and child groups move up to the
// master, and its effects are detached but not deleted.
FMOD_RESULT SystemImpl::ReleaseGroup(ChannelGroupImpl* group) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (group == master) {
        // The master group lives as long as the system is initialized.
        return FMOD_OK;
    }
    for (Voice& voice : voices) {
        if (voice.playing && voice.group == group) {
            voice.group = master;
        }
    }
    for (ChannelGroupImpl* child : group->children) {
        // After Close there is no master, and the children are simply left without a parent.
        child->parent = master;
        if (master != nullptr) {
            master->children.push_back(child);
        }
    }
    for (DSPImpl* dsp : group->chain) {
        dsp->group = nullptr;
    }
    // The parent must forget the group before the delete, or the next mix would walk into it.
    if (group->parent != nullptr) {
        std::vector<ChannelGroupImpl*>& siblings = group->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
    }
    m_Groups.erase(group);
    delete group;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::AddGroup(ChannelGroupImpl* parent, ChannelGroupImpl* child) {
    if (child == nullptr || child == master) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Walks from the new parent up to the root. Meeting the child on the way, or as the parent
    // itself, means the link would close a circle and MixGroup would recurse without end.
    for (ChannelGroupImpl* at = parent; at != nullptr; at = at->parent) {
        if (at == child) {
            return FMOD_ERR_DSP_CONNECTION;
        }
    }
    // A group has one parent at a time; left in the old list as well, it would be mixed twice in a
    // block.
    if (child->parent != nullptr) {
        std::vector<ChannelGroupImpl*>& siblings = child->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    }
    child->parent = parent;
    parent->children.push_back(child);
    // The group may date from before a restart with another block size or channel count, so it and
    // its descendants are sized again.
    SizeBuffers(*child);
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::StopGroup(ChannelGroupImpl* group) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (Voice& voice : voices) {
        if (voice.playing && voice.group == group) {
            EndVoice(voice);
        }
    }
    for (ChannelGroupImpl* child : group->children) {
        // Takes the lock again at each level, which works because it is recursive.
        StopGroup(child);
    }
    return FMOD_OK;
}

// Works before Init too, unlike the built-in effects, because a DSP with callbacks is told the
// channel count on each read.
FMOD_RESULT SystemImpl::CreateDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp) {
    if (dsp == nullptr || description == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *dsp = nullptr;
    if (FMOD_RESULT injected = InjectedResult("System::createDSP")) {
        return injected;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    DSPImpl* made = new DSPImpl(this, *description);
    m_DSPs.insert(made);
    if (description->create != nullptr) {
        // Runs with the system lock held, before the caller has received the DSP.
        description->create(&made->state);
    }
    *dsp = made;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::CreateDSPByType(FMOD_DSP_TYPE type, DSP** dsp) {
    if (dsp == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *dsp = nullptr;
    if (FMOD_RESULT injected = InjectedResult("System::createDSPByType")) {
        return injected;
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    // Built for the present rate and channel count. After a restart with another count, RunChain
    // leaves it out.
    std::unique_ptr<BuiltinEffect> effect = BuiltinEffect::Make(type, sampleRate, m_OutputChannels);
    if (effect == nullptr) {
        return FMOD_ERR_UNSUPPORTED;
    }
    FMOD_DSP_DESCRIPTION description = {};
    std::lock_guard<std::recursive_mutex> guard(lock);
    DSPImpl* made = new DSPImpl(this, description);
    made->type = type;
    made->effect = std::move(effect);
    m_DSPs.insert(made);
    *dsp = made;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::CreateReverb(Reverb** reverb) {
    if (reverb == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *reverb = nullptr;
    if (FMOD_RESULT injected = InjectedResult("System::createReverb")) {
        return injected;
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    ReverbImpl* made = new ReverbImpl(this, sampleRate, m_OutputChannels);
    m_Reverbs.insert(made);
    *reverb = made;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::ReleaseReverb(ReverbImpl* reverb) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    m_Reverbs.erase(reverb);
    delete reverb;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::ReleaseDSP(DSPImpl* dsp) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A voice playing the DSP is ended first, then it leaves its chain, then its release callback
    // runs, and only then is it deleted. By the time of the callback, nothing in the mix refers to
    // it.
    for (Voice& voice : voices) {
        if (voice.playing && voice.sourceDSP == dsp) {
            EndVoice(voice);
        }
    }
    RemoveDSP(dsp);
    if (dsp->description.release != nullptr) {
        dsp->description.release(&dsp->state);
    }
    m_DSPs.erase(dsp);
    delete dsp;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::AddDSP(ChannelGroupImpl* group, DSPImpl* dsp) {
    if (dsp == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A DSP sits in one chain at a time. Adding it again to the same group moves it to the end, so
    // it then runs last.
    RemoveDSP(dsp);
    group->chain.push_back(dsp);
    dsp->group = group;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::RemoveDSP(DSPImpl* dsp) {
    // The callers above already hold this lock; it is recursive, so the method also works when
    // called alone. A DSP without a group is left as it is.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (dsp->group != nullptr) {
        std::vector<DSPImpl*>& chain = dsp->group->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), dsp), chain.end());
        dsp->group = nullptr;
    }
    return FMOD_OK;
}

// Picks the voice for a new playback, with voices.size() as the answer for none and result saying
// why. An index of 0 or more names a voice outright, even a busy one; a negative one asks for any.
size_t SystemImpl::ChooseVoice(FMOD_CHANNELINDEX index, int priority, FMOD_RESULT& result) {
    size_t chosen = voices.size();
    if (index >= 0) {
        if (static_cast<size_t>(index) >= voices.size()) {
            result = FMOD_ERR_INVALID_PARAM;
            return voices.size();
        }
        return static_cast<size_t>(index);
    }
    for (size_t i = 0; i < voices.size() && chosen == voices.size(); ++i) {
        chosen = voices[i].playing ? chosen : i;
    }
    // All busy: the least important playback gives way, if it matters no more than this one.
    if (chosen == voices.size()) {
        // A higher number means less important. With voices at 10, 200 and 128, a new sound of
        // priority 128 takes the one at 200, while one of priority 250 is refused. Equal priority
        // gives way, and among equals the lowest index goes.
        size_t weakest = 0;
        for (size_t j = 1; j < voices.size(); ++j) {
            weakest = voices[j].priority > voices[weakest].priority ? j : weakest;
        }
        if (voices[weakest].priority < priority) {
            result = FMOD_ERR_CHANNEL_ALLOC;
            return voices.size();
        }
        chosen = weakest;
    }
    return chosen;
}

FMOD_RESULT SystemImpl::PlayDSP(FMOD_CHANNELINDEX index, DSPImpl* dsp, bool paused, Channel** channel) {
    if (channel != nullptr) {
        *channel = nullptr;
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    if (dsp == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    FMOD_RESULT result = FMOD_OK;
    // A DSP has no priority of its own, so it competes with 128.
    size_t chosen = ChooseVoice(index, 128, result);
    if (chosen == voices.size()) {
        return result;
    }
    Voice& voice = voices[chosen];
    EndVoice(voice);
    // Resets every field and raises the generation, so handles to the earlier playback stop
    // matching.
    voice = Voice{voice.generation + 1};
    voice.playing = true;
    voice.sourceDSP = dsp;
    voice.group = master;
    voice.frequency = static_cast<float>(sampleRate);
    voice.paused = paused;
    // Set after EndVoice, which would clear it again if this voice had been playing the same DSP.
    // It keeps RunChain from running the DSP as an effect too.
    dsp->playingAsSource = true;
    if (channel != nullptr) {
        *channel = HandleOf(chosen);
    }
    return FMOD_OK;
}

// A DSP's block from silence, placed as a sound's would be; the doppler pitch has nothing to
// resample and is left out.
void SystemImpl::RenderDSPVoice(Voice& voice, float* mix) {
    if (voice.paused || voice.startClock >= clock + bufferLength) {
        return;
    }
    DSPImpl& dsp = *voice.sourceDSP;
    Placement placement = PlaceVoice(voice);
    // The playing flag is tested first, because the roll-off callback in PlaceVoice may have ended
    // the voice.
    if (!voice.playing || !dsp.active || dsp.bypass) {
        return;
    }
    // Cleared so that a DSP that writes nothing, or was built for another channel count, is heard
    // as silence and not as the previous block.
    std::fill(m_SourceBlock.begin(), m_SourceBlock.end(), 0.0f);
    if (dsp.effect != nullptr) {
        if (dsp.effect->Channels() == m_OutputChannels) {
            dsp.effect->Process(m_SourceSilence.data(), m_SourceBlock.data(), bufferLength);
        }
    } else if (dsp.description.read != nullptr) {
        dsp.description.read(&dsp.state, m_SourceSilence.data(), m_SourceBlock.data(), bufferLength,
                             m_OutputChannels, m_OutputChannels);
    }
    // The DSP always makes a whole block; frames before the start clock are made but not heard.
    unsigned int first = voice.startClock > clock ? static_cast<unsigned int>(voice.startClock - clock) : 0;
    const size_t outputs = static_cast<size_t>(m_OutputChannels);
    float average = (placement.left + placement.right) * 0.5f;
    for (unsigned int frame = first; frame < bufferLength; ++frame) {
        for (size_t c = 0; c < outputs; ++c) {
            float side = outputs == 1 ? average : (c == 0 ? placement.left : (c == 1 ? placement.right : average));
            mix[frame * outputs + c] += m_SourceBlock[frame * outputs + c] * side;
        }
    }
}

FMOD_RESULT SystemImpl::PlaySound(FMOD_CHANNELINDEX index, SoundImpl* sound, bool paused, Channel** channel) {
    if (channel != nullptr) {
        *channel = nullptr;
    }
    if (!m_Initialized) {
        return FMOD_ERR_UNINITIALIZED;
    }
    if (sound == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A stream has one place to play from: a new playback takes it over.
    if (sound->stream != nullptr) {
        EndVoicesOf(sound);
    }
    FMOD_RESULT result = FMOD_OK;
    size_t chosen = ChooseVoice(index, sound->defaultPriority, result);
    if (chosen == voices.size()) {
        return result;
    }
    Voice& voice = voices[chosen];
    EndVoice(voice);
    voice = Voice{voice.generation + 1};
    voice.playing = true;
    voice.sound = sound;
    voice.group = master;
    // Either loop mode repeats from the start, and FMOD_LOOP_OFF overrides both.
    voice.loop = (sound->mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0 && !(sound->mode & FMOD_LOOP_OFF);
    voice.volume = sound->defaultVolume;
    voice.frequency = sound->defaultFrequency;
    voice.priority = sound->defaultPriority;
    voice.pan = sound->defaultPan;
    voice.mode = sound->mode;
    voice.paused = paused;
    if (sound->stream != nullptr) {
        // The loop flag is set before the seek, so the decoder already knows it when it reaches
        // the end. Starting the cursor at the frame RequestSeek answers means frames decoded for
        // an earlier playback are not heard.
        sound->stream->SetLoop(voice.loop);
        voice.streamCursor = static_cast<double>(sound->stream->RequestSeek(0));
        WakeStreams();
    }
    if (channel != nullptr) {
        *channel = HandleOf(chosen);
    }
    return FMOD_OK;
}

// The lock is left held on return. Owner and depth are written only after it is obtained, so they
// always describe the thread that holds it.
FMOD_RESULT SystemImpl::LockDSP() {
    lock.lock();
    m_LockOwner = std::this_thread::get_id();
    ++m_LockDepth;
    return FMOD_OK;
}

FMOD_RESULT SystemImpl::UnlockDSP() {
    // A thread that does not own the lock is refused, because unlocking a mutex held by another is
    // undefined. The owner is atomic, as it is read here without the lock; the depth is looked at
    // only once the owner matches.
    if (m_LockOwner.load() != std::this_thread::get_id() || m_LockDepth == 0) {
        return FMOD_ERR_BADCOMMAND;
    }
    // Locking twice needs two unlocks. The owner is cleared before the mutex is let go; afterwards
    // it could wipe out the name of the next thread to lock.
    if (--m_LockDepth == 0) {
        m_LockOwner = std::thread::id();
    }
    lock.unlock();
    return FMOD_OK;
}

}  // namespace FMOD
