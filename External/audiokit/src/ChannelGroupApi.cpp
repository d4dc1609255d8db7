/*
 * Carries out the calls on a ChannelGroup, whose pointer is the ChannelGroupImpl itself and not a
 * handle to look up. Simple properties are read and written under the owning system's recursive
 * lock, while changes to the tree, the DSP chain and the playing voices are passed to SystemImpl.
 * Wave data and spectra both come from the group's output history through ReadHistory.
 */
#include "Spectrum.h"
#include "SystemImpl.h"

#include <cmath>
#include <cstring>

namespace FMOD {

namespace {

// An unchecked downcast: the pointer must be to a live ChannelGroupImpl, as there is no error for
// a released group as there is for an ended Channel.
ChannelGroupImpl* Impl(ChannelGroup* group) { return ChannelGroupImpl::From(group); }

template <class T>
FMOD_RESULT Read(ChannelGroup* group, T* out, T ChannelGroupImpl::*field) {
    if (out == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(group)->system->lock);
    *out = Impl(group)->*field;
    return FMOD_OK;
}

template <class T>
FMOD_RESULT Write(ChannelGroup* group, T value, T ChannelGroupImpl::*field) {
    std::lock_guard<std::recursive_mutex> guard(Impl(group)->system->lock);
    Impl(group)->*field = value;
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT ChannelGroup::release() { return Impl(this)->system->ReleaseGroup(Impl(this)); }

FMOD_RESULT ChannelGroup::getSystemObject(System** system) {
    if (system == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *system = Impl(this)->system;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume) {
    if (!std::isfinite(volume)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    return Write(this, volume, &ChannelGroupImpl::volume);
}

FMOD_RESULT ChannelGroup::getVolume(float* volume) { return Read(this, volume, &ChannelGroupImpl::volume); }
// Sets this group's own flag only; the flags of child groups and voices are not touched.
FMOD_RESULT ChannelGroup::setPaused(bool paused) { return Write(this, paused, &ChannelGroupImpl::paused); }
FMOD_RESULT ChannelGroup::getPaused(bool* paused) { return Read(this, paused, &ChannelGroupImpl::paused); }
FMOD_RESULT ChannelGroup::setMute(bool mute) { return Write(this, mute, &ChannelGroupImpl::muted); }
FMOD_RESULT ChannelGroup::getMute(bool* mute) { return Read(this, mute, &ChannelGroupImpl::muted); }
FMOD_RESULT ChannelGroup::stop() { return Impl(this)->system->StopGroup(Impl(this)); }

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group) {
    return Impl(this)->system->AddGroup(Impl(this), group ? Impl(group) : nullptr);
}

// A group without a parent gives null and FMOD_OK.
FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group) {
    if (group == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->system->lock);
    *group = Impl(this)->parent;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* numgroups) {
    if (numgroups == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->system->lock);
    *numgroups = static_cast<int>(Impl(this)->children.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* numchannels) {
    if (numchannels == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *numchannels = Impl(this)->system->CountVoices(Impl(this));
    return FMOD_OK;
}

// No connection object is handed out, so a caller that asks for one gets null whatever the result.
FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, void** connection) {
    if (connection != nullptr) {
        *connection = nullptr;
    }
    return Impl(this)->system->AddDSP(Impl(this), dsp ? DSPImpl::From(dsp) : nullptr);
}

FMOD_RESULT ChannelGroup::getName(char* name, int namelen) {
    if (name == nullptr || namelen <= 0) {
        return FMOD_ERR_INVALID_PARAM;
    }
    // Copies at most namelen - 1 characters and leaves the last byte for the terminator, which
    // strncpy omits when the name is too long: "Music" with namelen 4 becomes "Mus".
    std::strncpy(name, Impl(this)->name.c_str(), static_cast<size_t>(namelen) - 1);
    name[namelen - 1] = '\0';
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setUserData(void* userdata) { return Write(this, userdata, &ChannelGroupImpl::userData); }
FMOD_RESULT ChannelGroup::getUserData(void** userdata) { return Read(this, userdata, &ChannelGroupImpl::userData); }

FMOD_RESULT ChannelGroup::getWaveData(float* wavearray, int numvalues, int channeloffset) {
    return Impl(this)->system->ReadHistory(*Impl(this), numvalues, channeloffset, wavearray);
}

FMOD_RESULT ChannelGroup::getSpectrum(float* spectrumarray, int numvalues, int channeloffset,
                                      FMOD_DSP_FFT_WINDOW windowtype) {
    // The bit test admits powers of two only: 128 & 127 is 0 and passes, 96 & 95 is 64 and fails.
    if (spectrumarray == nullptr || numvalues < 64 || numvalues > 8192 || (numvalues & (numvalues - 1)) != 0 ||
        windowtype < FMOD_DSP_FFT_WINDOW_RECT || windowtype > FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS) {
        return FMOD_ERR_INVALID_PARAM;
    }
    ChannelGroupImpl* group = Impl(this);
    // Held to the end because historyCopy and spectrumScratch belong to the group and are reused
    // by each call; two threads would otherwise overwrite each other's data.
    std::lock_guard<std::recursive_mutex> guard(group->system->lock);
    // The transform takes two samples for each value returned, so 1024 values need 2048 samples of
    // history. If reading them fails, spectrumarray is left unwritten.
    group->historyCopy.resize(static_cast<size_t>(2 * numvalues));
    FMOD_RESULT result = group->system->ReadHistory(*group, 2 * numvalues, channeloffset, group->historyCopy.data());
    if (result != FMOD_OK) {
        return result;
    }
    ComputeSpectrum(group->historyCopy.data(), numvalues, windowtype, spectrumarray, group->spectrumScratch);
    return FMOD_OK;
}

}  // namespace FMOD
