#include "SystemImpl.h"

#include <cmath>

namespace FMOD {

namespace {

// Runs the action on the channel's playback under the system's lock; a handle whose
// playback ended answers FMOD_ERR_INVALID_HANDLE.
template <class Action>
FMOD_RESULT WithVoice(Channel* channel, Action action) {
    Voice* voice = nullptr;
    std::unique_lock<std::recursive_mutex> guard;
    SystemImpl* system = SystemImpl::LockVoice(channel, voice, guard);
    if (system == nullptr) {
        return FMOD_ERR_INVALID_HANDLE;
    }
    return action(*system, *voice);
}

template <class T>
FMOD_RESULT Read(Channel* channel, T* out, T Voice::*field) {
    if (out == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(channel, [&](SystemImpl&, Voice& voice) {
        *out = voice.*field;
        return FMOD_OK;
    });
}

template <class T>
FMOD_RESULT Write(Channel* channel, T value, T Voice::*field) {
    return WithVoice(channel, [&](SystemImpl&, Voice& voice) {
        voice.*field = value;
        return FMOD_OK;
    });
}

FMOD_RESULT WriteFloat(Channel* channel, float value, float Voice::*field) {
    if (!std::isfinite(value)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    return Write(channel, value, field);
}

}  // namespace

FMOD_RESULT Channel::getSystemObject(System** system) {
    if (system == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl& owner, Voice&) {
        *system = &owner;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::stop() {
    return WithVoice(this, [](SystemImpl& system, Voice& voice) {
        system.EndVoice(voice);
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setPaused(bool paused) { return Write(this, paused, &Voice::paused); }
FMOD_RESULT Channel::getPaused(bool* paused) { return Read(this, paused, &Voice::paused); }
FMOD_RESULT Channel::setVolume(float volume) { return WriteFloat(this, volume, &Voice::volume); }
FMOD_RESULT Channel::getVolume(float* volume) { return Read(this, volume, &Voice::volume); }
FMOD_RESULT Channel::setFrequency(float frequency) { return WriteFloat(this, frequency, &Voice::frequency); }
FMOD_RESULT Channel::getFrequency(float* frequency) { return Read(this, frequency, &Voice::frequency); }
FMOD_RESULT Channel::setMute(bool mute) { return Write(this, mute, &Voice::muted); }
FMOD_RESULT Channel::getMute(bool* mute) { return Read(this, mute, &Voice::muted); }

FMOD_RESULT Channel::setPriority(int priority) {
    if (priority < 0 || priority > 256) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return Write(this, priority, &Voice::priority);
}

FMOD_RESULT Channel::getPriority(int* priority) { return Read(this, priority, &Voice::priority); }

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        const SoundImpl& sound = *voice.sound;
        double frames = 0.0;
        switch (postype) {
        case FMOD_TIMEUNIT_PCM:
            frames = position;
            break;
        case FMOD_TIMEUNIT_MS:
            frames = static_cast<double>(position) * sound.defaultFrequency / 1000.0;
            break;
        case FMOD_TIMEUNIT_PCMBYTES:
            frames = position / sound.BytesPerFrame();
            break;
        default:
            return FMOD_ERR_INVALID_PARAM;
        }
        if (frames > sound.frames) {
            return FMOD_ERR_INVALID_POSITION;
        }
        voice.position = frames;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype) {
    if (position == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        const SoundImpl& sound = *voice.sound;
        switch (postype) {
        case FMOD_TIMEUNIT_PCM:
            *position = static_cast<unsigned int>(voice.position);
            return FMOD_OK;
        case FMOD_TIMEUNIT_MS:
            *position = static_cast<unsigned int>(voice.position * 1000.0 / sound.defaultFrequency);
            return FMOD_OK;
        case FMOD_TIMEUNIT_PCMBYTES:
            *position = static_cast<unsigned int>(voice.position) * sound.BytesPerFrame();
            return FMOD_OK;
        default:
            return FMOD_ERR_INVALID_PARAM;
        }
    });
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo) {
    uint64_t when = (static_cast<uint64_t>(delayhi) << 32) | delaylo;
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        switch (delaytype) {
        case FMOD_DELAYTYPE_DSPCLOCK_START:
            voice.startClock = when;
            return FMOD_OK;
        case FMOD_DELAYTYPE_DSPCLOCK_END:
            voice.endClock = when;
            return FMOD_OK;
        default:
            return FMOD_ERR_UNSUPPORTED;
        }
    });
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        uint64_t when = 0;
        switch (delaytype) {
        case FMOD_DELAYTYPE_DSPCLOCK_START:
            when = voice.startClock;
            break;
        case FMOD_DELAYTYPE_DSPCLOCK_END:
            when = voice.endClock;
            break;
        default:
            return FMOD_ERR_UNSUPPORTED;
        }
        if (delayhi != nullptr) {
            *delayhi = static_cast<unsigned int>(when >> 32);
        }
        if (delaylo != nullptr) {
            *delaylo = static_cast<unsigned int>(when);
        }
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* channelgroup) {
    return WithVoice(this, [&](SystemImpl& system, Voice& voice) {
        voice.group = channelgroup != nullptr ? ChannelGroupImpl::From(channelgroup) : system.master;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** channelgroup) {
    if (channelgroup == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        *channelgroup = voice.group;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound) {
    if (sound == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *sound = nullptr;
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        *sound = voice.sound;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::isPlaying(bool* isplaying) {
    if (isplaying == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *isplaying = false;
    return Read(this, isplaying, &Voice::playing);
}

FMOD_RESULT Channel::setUserData(void* userdata) { return Write(this, userdata, &Voice::userData); }
FMOD_RESULT Channel::getUserData(void** userdata) { return Read(this, userdata, &Voice::userData); }

}  // namespace FMOD
