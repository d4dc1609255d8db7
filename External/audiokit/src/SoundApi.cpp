#include "SystemImpl.h"

#include <cmath>

namespace FMOD {

namespace {

SoundImpl* Impl(Sound* sound) { return SoundImpl::From(sound); }

constexpr FMOD_MODE kLoopBits = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
constexpr FMOD_MODE kDimensionBits = FMOD_2D | FMOD_3D;

}  // namespace

FMOD_RESULT Sound::release() {
    SoundImpl* sound = Impl(this);
    return sound->system->ReleaseSound(sound);
}

FMOD_RESULT Sound::getSystemObject(System** system) {
    if (system == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *system = Impl(this)->system;
    return FMOD_OK;
}

// Only the loop and dimension bits change; each group is replaced when the mode names one.
FMOD_RESULT Sound::setMode(FMOD_MODE mode) {
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    if (mode & kLoopBits) {
        sound->mode = (sound->mode & ~kLoopBits) | (mode & kLoopBits);
    }
    if (mode & kDimensionBits) {
        sound->mode = (sound->mode & ~kDimensionBits) | (mode & kDimensionBits);
    }
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode) {
    if (mode == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->system->lock);
    *mode = Impl(this)->mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype) {
    if (length == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    const SoundImpl* sound = Impl(this);
    switch (lengthtype) {
    case FMOD_TIMEUNIT_PCM:
        *length = sound->frames;
        return FMOD_OK;
    case FMOD_TIMEUNIT_MS:
        *length = static_cast<unsigned int>(static_cast<double>(sound->frames) * 1000.0 / sound->defaultFrequency);
        return FMOD_OK;
    case FMOD_TIMEUNIT_PCMBYTES:
    case FMOD_TIMEUNIT_RAWBYTES:
        *length = sound->frames * sound->BytesPerFrame();
        return FMOD_OK;
    default:
        return FMOD_ERR_INVALID_PARAM;
    }
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits) {
    const SoundImpl* sound = Impl(this);
    if (type != nullptr) {
        *type = sound->type;
    }
    if (format != nullptr) {
        *format = sound->format;
    }
    if (channels != nullptr) {
        *channels = sound->channels;
    }
    if (bits != nullptr) {
        *bits = SoundImpl::BitsOf(sound->format);
    }
    return FMOD_OK;
}

FMOD_RESULT Sound::setDefaults(float frequency, float volume, float pan, int priority) {
    if (!std::isfinite(frequency) || !std::isfinite(volume) || !std::isfinite(pan)) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    if (priority < 0 || priority > 256) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    sound->defaultFrequency = frequency;
    sound->defaultVolume = volume;
    sound->defaultPan = pan;
    sound->defaultPriority = priority;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) {
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    if (frequency != nullptr) {
        *frequency = sound->defaultFrequency;
    }
    if (volume != nullptr) {
        *volume = sound->defaultVolume;
    }
    if (pan != nullptr) {
        *pan = sound->defaultPan;
    }
    if (priority != nullptr) {
        *priority = sound->defaultPriority;
    }
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata) {
    Impl(this)->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata) {
    if (userdata == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *userdata = Impl(this)->userData;
    return FMOD_OK;
}

FMOD_RESULT Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                        unsigned int* len2) {
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    return sound->Lock(offset, length, ptr1, ptr2, len1, len2);
}

FMOD_RESULT Sound::unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2) {
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    return sound->Unlock(ptr1, ptr2, len1, len2);
}

FMOD_RESULT Sound::getMemoryInfo(unsigned int, unsigned int, unsigned int* memoryused, void*) {
    if (memoryused == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    SoundImpl* sound = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(sound->system->lock);
    size_t streamBytes = sound->stream != nullptr ? sound->stream->Bytes() : 0;
    *memoryused = static_cast<unsigned int>(sizeof(SoundImpl) + sound->samples.capacity() * sizeof(float) +
                                            sound->locked.capacity() + streamBytes);
    return FMOD_OK;
}

}  // namespace FMOD
