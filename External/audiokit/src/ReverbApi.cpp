/*
 * Implements the reverb handle: its place in the world, its room properties, its active flag and
 * user data. Calls that read or change this state hold the owning system's lock. Property changes
 * go through ReverbImpl::Apply, which keeps the caller's struct and configures the reverb network
 * from it. Output pointers are checked for null, either to refuse the call or to skip that value.
 */
#include "SystemImpl.h"

#include <cmath>

namespace FMOD {

namespace {

ReverbImpl* Impl(Reverb* reverb) { return ReverbImpl::From(reverb); }

// The off room: silent until properties are given.
FMOD_REVERB_PROPERTIES SilentProperties() {
    // The braces zero the whole struct, so fields not set below, such as RoomLF and the two
    // delays, are 0.
    FMOD_REVERB_PROPERTIES off = {};
    off.Room = -10000;
    off.RoomHF = -10000;
    off.DecayTime = 1.0f;
    off.DecayHFRatio = 1.0f;
    off.DecayLFRatio = 1.0f;
    off.Reflections = -10000;
    off.Reverb = -10000;
    off.HFReference = 5000.0f;
    off.LFReference = 250.0f;
    return off;
}

}  // namespace

ReverbImpl::ReverbImpl(SystemImpl* system, int sampleRate, int channels)
    : system(system), properties(SilentProperties()), network(sampleRate, channels) {
    // Configures the network to match the silent properties from the start. Apply receives its own
    // member here, and copying that onto itself changes nothing.
    Apply(properties);
}

// The struct is stored whole, so getProperties returns what was given, including fields the
// network doesn't receive: DecayLFRatio is kept but not passed on. Apply takes no lock itself;
// once the reverb is shared, the caller must hold the system's lock.
void ReverbImpl::Apply(const FMOD_REVERB_PROPERTIES& given) {
    properties = given;
    ReverbNetwork::Settings settings;
    settings.room = static_cast<float>(given.Room);
    settings.roomHF = static_cast<float>(given.RoomHF);
    settings.roomLF = static_cast<float>(given.RoomLF);
    settings.decayTime = given.DecayTime;
    settings.decayHFRatio = given.DecayHFRatio;
    settings.reflections = static_cast<float>(given.Reflections);
    settings.reflectionsDelay = given.ReflectionsDelay;
    settings.reverb = static_cast<float>(given.Reverb);
    settings.reverbDelay = given.ReverbDelay;
    settings.diffusion = given.Diffusion;
    settings.density = given.Density;
    settings.hfReference = given.HFReference;
    settings.lfReference = given.LFReference;
    // Passed on in one call after all fields are filled, so the network isn't configured from a
    // mix of old and new values.
    network.Configure(settings);
}

FMOD_RESULT Reverb::release() { return Impl(this)->system->ReleaseReverb(Impl(this)); }

FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance) {
    // Infinity and NaN are refused before anything is stored, so a failed call leaves the old
    // position and distances intact. Neither the sign nor the order of the distances is checked.
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance) ||
        (position != nullptr &&
         (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z)))) {
        return FMOD_ERR_INVALID_FLOAT;
    }
    ReverbImpl* reverb = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    // A null position keeps the present one, which lets a caller change only the distances; those
    // are always overwritten.
    if (position != nullptr) {
        reverb->position = *position;
    }
    reverb->minDistance = mindistance;
    reverb->maxDistance = maxdistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance) {
    ReverbImpl* reverb = Impl(this);
    // One lock spans all three reads, so position and distances belong to the same set call. A
    // null pointer skips its value.
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    if (position != nullptr) {
        *position = reverb->position;
    }
    if (mindistance != nullptr) {
        *mindistance = reverb->minDistance;
    }
    if (maxdistance != nullptr) {
        *maxdistance = reverb->maxDistance;
    }
    return FMOD_OK;
}

FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties) {
    if (properties == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    ReverbImpl* reverb = Impl(this);
    // Held across the copy and the network's configuration, so another locked call can't see one
    // without the other.
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    reverb->Apply(*properties);
    return FMOD_OK;
}

FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties) {
    if (properties == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    ReverbImpl* reverb = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    *properties = reverb->properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setActive(bool active) {
    ReverbImpl* reverb = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    // Only the flag changes; properties and network settings stay, so a reverb switched on again
    // needs no new setProperties call.
    reverb->active = active;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getActive(bool* active) {
    if (active == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    ReverbImpl* reverb = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(reverb->system->lock);
    *active = reverb->active;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setUserData(void* userdata) {
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->system->lock);
    // The pointer is only stored and handed back; what it points to stays the caller's to manage.
    Impl(this)->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Reverb::getUserData(void** userdata) {
    if (userdata == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(this)->system->lock);
    *userdata = Impl(this)->userData;
    return FMOD_OK;
}

}  // namespace FMOD
