/*
 * Carries out the calls on a Channel by finding the Voice behind the handle and reading or
 * changing its fields. The Channel itself holds no state here: each call goes through WithVoice,
 * which looks the voice up anew and runs a small action while the guard is held. Plain properties
 * use Read and Write with a pointer to the Voice field, and the float setters add a check for
 * finite values. Most argument checks come before the lookup, so a bad argument is reported even
 * when the playback has ended.
 */
#include "SystemImpl.h"

#include <cmath>

namespace FMOD {

namespace {

// Runs the action on the channel's playback under the system's lock; a handle whose
// playback ended answers FMOD_ERR_INVALID_HANDLE.
template <class Action>
FMOD_RESULT WithVoice(Channel* channel, Action action) {
    Voice* voice = nullptr;
    // Declared outside the action so that the lock lasts until the action has returned. The mutex
    // is recursive, so an action may call system methods that take it again. The Voice reference
    // must not be kept beyond the action.
    std::unique_lock<std::recursive_mutex> guard;
    SystemImpl* system = SystemImpl::LockVoice(channel, voice, guard);
    if (system == nullptr) {
        return FMOD_ERR_INVALID_HANDLE;
    }
    return action(*system, *voice);
}

// Copies one field out under the lock. On an ended handle *out is left untouched, so callers that
// promise a value there must set it first, as isPlaying does.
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

// Refuses NaN and infinities before they reach a voice, but sets no range: a negative or very
// large finite value is stored as given. Setters with limits check them before calling this.
FMOD_RESULT WriteFloat(Channel* channel, float value, float Voice::*field) {
    if (!std::isfinite(value)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    return Write(channel, value, field);
}

}  // namespace

// The owner is known only through the voice, so an ended handle gives an error and leaves *system
// unchanged.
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

// Both ends are allowed: 0 and 256 are stored, -1 and 257 are refused.
FMOD_RESULT Channel::setPriority(int priority) {
    if (priority < 0 || priority > 256) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return Write(this, priority, &Voice::priority);
}

FMOD_RESULT Channel::getPriority(int* priority) { return Read(this, priority, &Voice::priority); }

// Converts the position to frames, then moves the voice and, for a streamed sound, its stream. The
// unit is checked inside the action because the conversion needs the sound's own rate and frame
// size.
FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype) {
    return WithVoice(this, [&](SystemImpl& system, Voice& voice) {
        // A voice may play without a sound, and then there is no length or rate to seek by.
        // getPosition answers 0 for such a voice instead of failing.
        if (voice.sound == nullptr) {
            return FMOD_ERR_UNSUPPORTED;
        }
        const SoundImpl& sound = *voice.sound;
        double frames = 0.0;
        switch (postype) {
        case FMOD_TIMEUNIT_PCM:
            frames = position;
            break;
        case FMOD_TIMEUNIT_MS:
            // Uses the sound's default frequency, not the voice's current one, so pitch changes do
            // not alter what a millisecond means: 1500 ms at 44100 Hz is frame 66150. The
            // arithmetic is in double, so large positions do not overflow.
            frames = static_cast<double>(position) * sound.defaultFrequency / 1000.0;
            break;
        case FMOD_TIMEUNIT_PCMBYTES:
            frames = position / sound.BytesPerFrame();
            break;
        default:
            return FMOD_ERR_INVALID_PARAM;
        }
        // A position equal to the length passes; only one beyond it is refused, before anything on
        // the voice has changed.
        if (frames > sound.frames) {
            return FMOD_ERR_INVALID_POSITION;
        }
        voice.position = frames;
        // Position and stream cursor must change together under the lock. The stream seeks to a
        // whole frame while the voice keeps the fraction: 1 ms at 44100 Hz sets position 44.1 and
        // asks the stream for frame 44. The seek is requested before the streams are woken, so the
        // request is already there when they run.
        if (SoundStream* stream = voice.sound->stream.get()) {
            voice.streamCursor = static_cast<double>(stream->RequestSeek(static_cast<unsigned int>(frames)));
            system.WakeStreams();
        }
        return FMOD_OK;
    });
}

// The inverse of setPosition, with fractions dropped: frame 66150 at 44100 Hz reads as 1500 ms.
FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype) {
    if (position == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        if (voice.sound == nullptr) {
            *position = 0;
            return FMOD_OK;
        }
        const SoundImpl& sound = *voice.sound;
        switch (postype) {
        case FMOD_TIMEUNIT_PCM:
            *position = static_cast<unsigned int>(voice.position);
            return FMOD_OK;
        case FMOD_TIMEUNIT_MS:
            *position = static_cast<unsigned int>(voice.position * 1000.0 / sound.defaultFrequency);
            return FMOD_OK;
        // The fraction is dropped before multiplying, so the result falls on a frame boundary:
        // position 100.7 with 4 bytes per frame gives 400, not 402.
        case FMOD_TIMEUNIT_PCMBYTES:
            *position = static_cast<unsigned int>(voice.position) * sound.BytesPerFrame();
            return FMOD_OK;
        default:
            return FMOD_ERR_INVALID_PARAM;
        }
    });
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo) {
    // The two halves form one 64-bit clock value: high 1 and low 5 give 4294967301. The cast comes
    // before the shift because shifting a 32-bit value by 32 is undefined.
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

// Splits the clock value back into the halves that setDelay took. Either pointer may be null when
// the caller wants just one half.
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

// Null puts the voice back into the master group, so this call never leaves it with a null group
// unless master itself is null.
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

// The result is cleared before the lookup, so an ended handle leaves null and not an old pointer.
// A voice without a sound also gives null, but with FMOD_OK.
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

// Set to false first, so a caller that ignores the FMOD_ERR_INVALID_HANDLE of an ended playback
// still reads the right answer.
FMOD_RESULT Channel::isPlaying(bool* isplaying) {
    if (isplaying == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *isplaying = false;
    return Read(this, isplaying, &Voice::playing);
}

FMOD_RESULT Channel::setUserData(void* userdata) { return Write(this, userdata, &Voice::userData); }
FMOD_RESULT Channel::getUserData(void** userdata) { return Read(this, userdata, &Voice::userData); }

namespace {

// The loop bits and the dimension bits are each replaced as a group, so an old choice does not
// linger beside the new one.
constexpr FMOD_MODE kLoopBits = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
constexpr FMOD_MODE kDimensionBits = FMOD_2D | FMOD_3D;

bool Finite(const FMOD_VECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// For levels from 0 to 1. The finite test lets NaN and infinities through to WriteFloat, so they
// give FMOD_ERR_INVALID_FLOAT while 1.5 gives FMOD_ERR_INVALID_PARAM.
FMOD_RESULT WriteUnit(Channel* channel, float value, float Voice::*field) {
    if (std::isfinite(value) && (value < 0.0f || value > 1.0f)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WriteFloat(channel, value, field);
}

}  // namespace

// Changes only the groups of bits that mode mentions: passing FMOD_3D alone keeps the looping as
// it was, and other bits in mode are ignored.
FMOD_RESULT Channel::setMode(FMOD_MODE mode) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        if (mode & kLoopBits) {
            voice.mode = (voice.mode & ~kLoopBits) | (mode & kLoopBits);
            // FMOD_LOOP_OFF wins when it is combined with a looping bit. The loop flag does not
            // tell normal from bidirectional; that difference stays in voice.mode.
            voice.loop = (mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) != 0 && !(mode & FMOD_LOOP_OFF);
            // The stream keeps its own loop setting, which has to follow the voice's.
            if (voice.sound != nullptr && voice.sound->stream != nullptr) {
                voice.sound->stream->SetLoop(voice.loop);
            }
        }
        if (mode & kDimensionBits) {
            voice.mode = (voice.mode & ~kDimensionBits) | (mode & kDimensionBits);
        }
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode) { return Read(this, mode, &Voice::mode); }

FMOD_RESULT Channel::setPan(float pan) {
    if (std::isfinite(pan) && (pan < -1.0f || pan > 1.0f)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WriteFloat(this, pan, &Voice::pan);
}

FMOD_RESULT Channel::getPan(float* pan) { return Read(this, pan, &Voice::pan); }

// Either vector may be null to leave that value alone. Both are checked before either is stored,
// so a bad velocity does not leave a half-made update with a new position.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel) {
    if ((pos != nullptr && !Finite(*pos)) || (vel != nullptr && !Finite(*vel))) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        // The voice's current mode decides, so setMode with FMOD_3D has to come first on a 2D
        // voice. get3DAttributes has no such condition and also answers for a 2D voice.
        if (!(voice.mode & FMOD_3D)) {
            return FMOD_ERR_NEEDS3D;
        }
        if (pos != nullptr) {
            voice.position3D = *pos;
        }
        if (vel != nullptr) {
            voice.velocity3D = *vel;
        }
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::get3DAttributes(FMOD_VECTOR* pos, FMOD_VECTOR* vel) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        if (pos != nullptr) {
            *pos = voice.position3D;
        }
        if (vel != nullptr) {
            *vel = voice.velocity3D;
        }
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance) {
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    // Equal distances and a minimum of 0 are accepted. Both values are stored under one lock, so
    // the pair stays ordered for others that hold it.
    if (mindistance < 0.0f || maxdistance < mindistance) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        voice.minDistance = mindistance;
        voice.maxDistance = maxdistance;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::get3DMinMaxDistance(float* mindistance, float* maxdistance) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        if (mindistance != nullptr) {
            *mindistance = voice.minDistance;
        }
        if (maxdistance != nullptr) {
            *maxdistance = voice.maxDistance;
        }
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume) {
    if (!std::isfinite(insideconeangle) || !std::isfinite(outsideconeangle) || !std::isfinite(outsidevolume)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    // Requires 0 <= inside <= outside <= 360: angles 90 and 180 pass, 180 and 90 do not. NaN has
    // to be ruled out above, since it would pass each of these comparisons.
    if (insideconeangle < 0.0f || outsideconeangle < insideconeangle || outsideconeangle > 360.0f ||
        outsidevolume < 0.0f || outsidevolume > 1.0f) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        voice.coneInside = insideconeangle;
        voice.coneOutside = outsideconeangle;
        voice.coneOutsideVolume = outsidevolume;
        return FMOD_OK;
    });
}

FMOD_RESULT Channel::get3DConeSettings(float* insideconeangle, float* outsideconeangle, float* outsidevolume) {
    return WithVoice(this, [&](SystemImpl&, Voice& voice) {
        if (insideconeangle != nullptr) {
            *insideconeangle = voice.coneInside;
        }
        if (outsideconeangle != nullptr) {
            *outsideconeangle = voice.coneOutside;
        }
        if (outsidevolume != nullptr) {
            *outsidevolume = voice.coneOutsideVolume;
        }
        return FMOD_OK;
    });
}

// Stored as given, without scaling to unit length.
FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation) {
    if (orientation == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    if (!Finite(*orientation)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    return Write(this, *orientation, &Voice::coneOrientation);
}

// Accepts 0 to 5; infinities skip the range test and are refused as invalid floats by WriteFloat.
FMOD_RESULT Channel::set3DDopplerLevel(float level) {
    if (std::isfinite(level) && (level < 0.0f || level > 5.0f)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WriteFloat(this, level, &Voice::dopplerLevel);
}

FMOD_RESULT Channel::get3DDopplerLevel(float* level) { return Read(this, level, &Voice::dopplerLevel); }
FMOD_RESULT Channel::set3DPanLevel(float level) { return WriteUnit(this, level, &Voice::panLevel); }
FMOD_RESULT Channel::get3DPanLevel(float* level) { return Read(this, level, &Voice::panLevel); }

FMOD_RESULT Channel::set3DSpread(float angle) {
    if (std::isfinite(angle) && (angle < 0.0f || angle > 360.0f)) {
        return FMOD_ERR_INVALID_PARAM;
    }
    return WriteFloat(this, angle, &Voice::spread);
}

FMOD_RESULT Channel::get3DSpread(float* angle) { return Read(this, angle, &Voice::spread); }
FMOD_RESULT Channel::getAudibility(float* audibility) { return Read(this, audibility, &Voice::audibility); }

}  // namespace FMOD
