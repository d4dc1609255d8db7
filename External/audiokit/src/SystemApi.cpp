/*
 * The public System calls, each a thin step onto the SystemImpl behind the object. Simple settings
 * are checked and stored or read here, while work that involves voices, threads or the output is
 * passed on. Output pointers that a call requires are refused when null, and in the getters with
 * several results each null one is just skipped. The 3D settings, the voice count and the clock
 * are touched under the system's recursive lock, because the mixer uses them while it builds a
 * block.
 */
#include "KitTesting.h"
#include "SystemImpl.h"

#include <cmath>

FMOD_RESULT FMOD_Debug_SetLevel(FMOD_DEBUGLEVEL) {
    // This kit has no debug build; the level is not kept.
    return FMOD_ERR_UNSUPPORTED;
}

namespace FMOD {

namespace {

// Each method reaches its state through this conversion, so a System must be one that
// System_Create made.
SystemImpl* Impl(System* system) { return SystemImpl::From(system); }

// Turns away NaN and infinities, which would otherwise spread through the distance and gain
// arithmetic into the mix.
bool Valid(float value) { return std::isfinite(value); }

}  // namespace

FMOD_RESULT System_Create(System** system) { return SystemImpl::Create(system); }

FMOD_RESULT System::release() { return Impl(this)->Release(); }
FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output) { return Impl(this)->SetOutput(output); }

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output) {
    if (output == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *output = Impl(this)->outputType;
    return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* numdrivers) { return Impl(this)->GetNumDrivers(numdrivers); }
// The unnamed last argument is ignored, and nothing is written through it.
FMOD_RESULT System::getDriverInfo(int id, char* name, int namelen, void*) {
    return Impl(this)->GetDriverName(id, name, namelen);
}
FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS* caps, int* rate, FMOD_SPEAKERMODE* mode) {
    return Impl(this)->GetDriverCaps(id, caps, rate, mode);
}
FMOD_RESULT System::setDriver(int driver) { return Impl(this)->SetDriver(driver); }

FMOD_RESULT System::getDriver(int* driver) {
    if (driver == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *driver = Impl(this)->driver;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                      int maxinputchannels, FMOD_DSP_RESAMPLER resamplemethod) {
    return Impl(this)->SetSoftwareFormat(samplerate, format, numoutputchannels, maxinputchannels, resamplemethod);
}

// Any of the pointers may be null. The bit count is worked out from the format on each call, not
// stored.
FMOD_RESULT System::getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                      int* maxinputchannels, FMOD_DSP_RESAMPLER* resamplemethod, int* bits) {
    SystemImpl* system = Impl(this);
    if (samplerate != nullptr) {
        *samplerate = system->sampleRate;
    }
    if (format != nullptr) {
        *format = system->softwareFormat;
    }
    // Before init this is the count that was asked for, which can be 0; afterwards it is the count
    // the speaker mode settled on, the one the mix buffers are sized by.
    if (numoutputchannels != nullptr) {
        *numoutputchannels = system->IsInitialized() ? system->OutputChannels() : system->softwareOutputChannels;
    }
    if (maxinputchannels != nullptr) {
        *maxinputchannels = system->maxInputChannels;
    }
    if (resamplemethod != nullptr) {
        *resamplemethod = system->resampler;
    }
    if (bits != nullptr) {
        *bits = SoundImpl::BitsOf(system->softwareFormat);
    }
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int bufferlength, int numbuffers) {
    return Impl(this)->SetDSPBufferSize(bufferlength, numbuffers);
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferlength, int* numbuffers) {
    // FMOD_OK is zero, so the branch is entered only for an injected error. The test stands before
    // any write, so an injected failure leaves the caller's variables untouched.
    if (FMOD_RESULT injected = InjectedResult("System::getDSPBufferSize")) {
        return injected;
    }
    if (bufferlength != nullptr) {
        *bufferlength = Impl(this)->bufferLength;
    }
    if (numbuffers != nullptr) {
        *numbuffers = Impl(this)->bufferCount;
    }
    return FMOD_OK;
}

// Size and unit are kept as a pair without conversion, for getStreamBufferSize to hand back.
// MakeStream sizes a stream's ring from the sound's own decode buffer size instead.
FMOD_RESULT System::setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype) {
    if (FMOD_RESULT injected = InjectedResult("System::setStreamBufferSize")) {
        return injected;
    }
    // Only millisecond, sample and byte units describe a buffer size; a size of zero is refused in
    // any unit.
    if (filebuffersize == 0 || (filebuffersizetype != FMOD_TIMEUNIT_MS && filebuffersizetype != FMOD_TIMEUNIT_PCM &&
                                filebuffersizetype != FMOD_TIMEUNIT_PCMBYTES &&
                                filebuffersizetype != FMOD_TIMEUNIT_RAWBYTES)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    Impl(this)->streamBufferSize = filebuffersize;
    Impl(this)->streamBufferUnit = filebuffersizetype;
    return FMOD_OK;
}

FMOD_RESULT System::getStreamBufferSize(unsigned int* filebuffersize, FMOD_TIMEUNIT* filebuffersizetype) {
    if (filebuffersize != nullptr) {
        *filebuffersize = Impl(this)->streamBufferSize;
    }
    if (filebuffersizetype != nullptr) {
        *filebuffersizetype = Impl(this)->streamBufferUnit;
    }
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE speakermode) { return Impl(this)->SetSpeakerMode(speakermode); }

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* speakermode) {
    if (speakermode == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *speakermode = Impl(this)->speakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback) {
    if (FMOD_RESULT injected = InjectedResult("System::setCallback")) {
        return injected;
    }
    // Update calls this on the thread that calls update(), not from the mixer thread.
    Impl(this)->callback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::setOutputFileName(const char* path) {
    if (path == nullptr || *path == '\0') {
        return FMOD_ERR_INVALID_PARAM;
    }
    // The name is read when Init makes the output, so a change after that could not take effect
    // and is refused.
    if (Impl(this)->IsInitialized()) {
        return FMOD_ERR_INITIALIZED;
    }
    Impl(this)->outputFileName = path;
    return FMOD_OK;
}

// Only the channel count is used; the flags and the driver data are ignored.
FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*) { return Impl(this)->Init(maxchannels); }
FMOD_RESULT System::close() { return Impl(this)->Close(); }
FMOD_RESULT System::update() { return Impl(this)->Update(); }

// All three values are checked before the lock is taken and before anything is stored, so a
// refused call leaves the old settings whole.
FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale) {
    if (!Valid(dopplerscale) || !Valid(distancefactor) || !Valid(rolloffscale)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    // The distance factor must be above zero because it scales the speed of sound that PlaceVoice
    // divides by. Zero is fine for the other two: no doppler shift, and no fall-off with distance
    // in the inverse roll-off.
    if (dopplerscale < 0.0f || distancefactor <= 0.0f || rolloffscale < 0.0f) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    system->dopplerScale = dopplerscale;
    system->distanceFactor = distancefactor;
    system->rolloffScale = rolloffscale;
    return FMOD_OK;
}

FMOD_RESULT System::get3DSettings(float* dopplerscale, float* distancefactor, float* rolloffscale) {
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    if (dopplerscale != nullptr) {
        *dopplerscale = system->dopplerScale;
    }
    if (distancefactor != nullptr) {
        *distancefactor = system->distanceFactor;
    }
    if (rolloffscale != nullptr) {
        *rolloffscale = system->rolloffScale;
    }
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback) {
    if (FMOD_RESULT injected = InjectedResult("System::set3DRolloffCallback")) {
        return injected;
    }
    // The mixer calls this callback while it holds the same lock, so once this returns no block is
    // still using the old one.
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    system->rolloffCallback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up) {
    // There is a single listener, with index 0.
    if (listener != 0) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    const FMOD_VECTOR* given[] = {pos, vel, forward, up};
    FMOD_VECTOR* kept[] = {&system->listenerPosition, &system->listenerVelocity, &system->listenerForward,
                           &system->listenerUp};
    // Everything is checked before anything is copied. With one combined loop, a bad up vector
    // would be refused after the position had already moved.
    for (int i = 0; i < 4; ++i) {
        if (given[i] != nullptr && (!Valid(given[i]->x) || !Valid(given[i]->y) || !Valid(given[i]->z))) {
            return FMOD_ERR_INVALID_FLOAT;
        }
    }
    // A null pointer means leave that vector as it is, so a caller can move the listener without
    // restating its orientation.
    for (int i = 0; i < 4; ++i) {
        if (given[i] != nullptr) {
            *kept[i] = *given[i];
        }
    }
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                            FMOD_VECTOR* up) {
    if (listener != 0) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    FMOD_VECTOR* wanted[] = {pos, vel, forward, up};
    // Copied in the same order as the wanted array; the two are matched by index.
    const FMOD_VECTOR kept[] = {system->listenerPosition, system->listenerVelocity, system->listenerForward,
                                system->listenerUp};
    for (int i = 0; i < 4; ++i) {
        if (wanted[i] != nullptr) {
            *wanted[i] = kept[i];
        }
    }
    return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound) {
    return Impl(this)->CreateSound(name_or_data, mode, exinfo, sound);
}

FMOD_RESULT System::createDSP(FMOD_DSP_DESCRIPTION* description, DSP** dsp) {
    return Impl(this)->CreateDSP(description, dsp);
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp) { return Impl(this)->CreateDSPByType(type, dsp); }

FMOD_RESULT System::createReverb(Reverb** reverb) { return Impl(this)->CreateReverb(reverb); }

// The null test comes before the conversion to DSPImpl, so PlayDSP sees a plain null and can
// answer with an error.
FMOD_RESULT System::playDSP(FMOD_CHANNELINDEX channelid, DSP* dsp, bool paused, Channel** channel) {
    return Impl(this)->PlayDSP(channelid, dsp ? DSPImpl::From(dsp) : nullptr, paused, channel);
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** channelgroup) {
    return Impl(this)->CreateGroup(name, channelgroup);
}

FMOD_RESULT System::playSound(FMOD_CHANNELINDEX channelid, Sound* sound, bool paused, Channel** channel) {
    return Impl(this)->PlaySound(channelid, sound ? SoundImpl::From(sound) : nullptr, paused, channel);
}

// Channels cannot be looked up by index. The result is still cleared, so a caller that ignores the
// error holds null and not an uninitialized pointer.
FMOD_RESULT System::getChannel(int, Channel** channel) {
    if (channel != nullptr) {
        *channel = nullptr;
    }
    return FMOD_ERR_UNIMPLEMENTED;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** channelgroup) {
    if (channelgroup == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *channelgroup = nullptr;
    // The caller's pointer has been cleared by now, so both the injected error and the
    // uninitialized case leave it null.
    if (FMOD_RESULT injected = InjectedResult("System::getMasterChannelGroup")) {
        return injected;
    }
    // The master group exists only between init and close, and each init makes a new one, so a
    // pointer kept across a restart is stale.
    if (!Impl(this)->IsInitialized()) {
        return FMOD_ERR_UNINITIALIZED;
    }
    *channelgroup = Impl(this)->master;
    return FMOD_OK;
}

// Walks the voices on every call. Paused voices count too, since pausing leaves their playing flag
// set.
FMOD_RESULT System::getChannelsPlaying(int* channels) {
    if (channels == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    int count = 0;
    for (const Voice& voice : system->voices) {
        count += voice.playing ? 1 : 0;
    }
    *channels = count;
    return FMOD_OK;
}

// The 64-bit frame clock in two halves: 0x100000005 gives hi 1 and lo 5. Both are read under one
// lock, so they belong to the same block even as the low half rolls over.
FMOD_RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo) {
    SystemImpl* system = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(system->lock);
    if (hi != nullptr) {
        *hi = static_cast<unsigned int>(system->clock >> 32);
    }
    if (lo != nullptr) {
        *lo = static_cast<unsigned int>(system->clock);
    }
    return FMOD_OK;
}

// The lock stays held after lockDSP returns, which keeps the mixer from starting a block until the
// same thread calls unlockDSP.
FMOD_RESULT System::lockDSP() { return Impl(this)->LockDSP(); }
FMOD_RESULT System::unlockDSP() { return Impl(this)->UnlockDSP(); }

// The mixer tests only the flag, while the raw argument is kept so that getOutputSuspended returns
// what was passed: 5 suspends and reads back as 5.
FMOD_RESULT System::setOutputSuspended(int suspend) {
    Impl(this)->suspended = suspend != 0;
    Impl(this)->suspendArgument = suspend;
    return FMOD_OK;
}

FMOD_RESULT System::getOutputSuspended(int* suspend) {
    if (suspend == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *suspend = Impl(this)->suspendArgument;
    return FMOD_OK;
}

// A count of zero is accepted and mixes nothing, but it still reports whether the system is
// initialized and pulled by its caller.
FMOD_RESULT System::mixBlocks(int count, float* out) {
    if (count < 0) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return Impl(this)->MixBlocks(count, out);
}

FMOD_RESULT System::setUserData(void* userdata) {
    Impl(this)->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata) {
    if (userdata == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *userdata = Impl(this)->userData;
    return FMOD_OK;
}

}  // namespace FMOD
