/*
 * Forwards calls on a DSP handle to the DSPImpl behind it. Simple settings go through Read and
 * Write, which take the owning system's lock and touch one field chosen by a member pointer.
 * Parameter calls take the same lock and pass to the unit's built-in effect, while release and
 * removal are handed to the system.
 */
#include "SystemImpl.h"

#include <cstdio>

namespace FMOD {

namespace {

// The cast is unchecked, so the handle must point at a live DSPImpl.
DSPImpl* Impl(DSP* dsp) { return DSPImpl::From(dsp); }

// T is deduced from the pointer and from the field, so the two types must match exactly, as bool*
// and a bool field do in getBypass.
template <class T>
FMOD_RESULT Read(DSP* dsp, T* out, T DSPImpl::*field) {
    if (out == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    std::lock_guard<std::recursive_mutex> guard(Impl(dsp)->system->lock);
    *out = Impl(dsp)->*field;
    return FMOD_OK;
}

template <class T>
FMOD_RESULT Write(DSP* dsp, T value, T DSPImpl::*field) {
    std::lock_guard<std::recursive_mutex> guard(Impl(dsp)->system->lock);
    Impl(dsp)->*field = value;
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT DSP::release() { return Impl(this)->system->ReleaseDSP(Impl(this)); }

FMOD_RESULT DSP::getSystemObject(System** system) {
    if (system == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    *system = Impl(this)->system;
    return FMOD_OK;
}

FMOD_RESULT DSP::remove() { return Impl(this)->system->RemoveDSP(Impl(this)); }
FMOD_RESULT DSP::setBypass(bool bypass) { return Write(this, bypass, &DSPImpl::bypass); }
FMOD_RESULT DSP::getBypass(bool* bypass) { return Read(this, bypass, &DSPImpl::bypass); }
FMOD_RESULT DSP::setActive(bool active) { return Write(this, active, &DSPImpl::active); }
FMOD_RESULT DSP::getActive(bool* active) { return Read(this, active, &DSPImpl::active); }
FMOD_RESULT DSP::setParameter(int index, float value) {
    DSPImpl* dsp = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(dsp->system->lock);
    // Only a unit with a built-in effect has parameters to set; one that works through a read
    // callback is refused here.
    if (dsp->effect == nullptr) {
        return FMOD_ERR_UNSUPPORTED;
    }
    // Valid indices run from 0 to the count less one: 0 to 4 for an effect with five parameters.
    if (index < 0 || index >= dsp->effect->ParameterCount()) {
        return FMOD_ERR_INVALID_PARAM;
    }
    dsp->effect->SetParameter(index, value);
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int valuestrlen) {
    DSPImpl* dsp = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(dsp->system->lock);
    if (dsp->effect == nullptr) {
        return FMOD_ERR_UNSUPPORTED;
    }
    if (index < 0 || index >= dsp->effect->ParameterCount()) {
        return FMOD_ERR_INVALID_PARAM;
    }
    // Number and text are independent outputs; a caller may pass null for either.
    if (value != nullptr) {
        *value = dsp->effect->GetParameter(index);
    }
    // snprintf cuts the text to the buffer and ends it with a null: 0.5 needs five bytes for
    // "0.50", and a length of 4 yields "0.5".
    if (valuestr != nullptr && valuestrlen > 0) {
        std::snprintf(valuestr, static_cast<size_t>(valuestrlen), "%.2f", dsp->effect->GetParameter(index));
    }
    return FMOD_OK;
}

// A unit without an effect reports zero parameters instead of an error, so a loop over the count
// does nothing.
FMOD_RESULT DSP::getNumParameters(int* numparams) {
    if (numparams == nullptr) {
        return FMOD_ERR_INVALID_PARAM;
    }
    DSPImpl* dsp = Impl(this);
    std::lock_guard<std::recursive_mutex> guard(dsp->system->lock);
    *numparams = dsp->effect != nullptr ? dsp->effect->ParameterCount() : 0;
    return FMOD_OK;
}

FMOD_RESULT DSP::getType(FMOD_DSP_TYPE* type) { return Read(this, type, &DSPImpl::type); }

FMOD_RESULT DSP::setUserData(void* userdata) { return Write(this, userdata, &DSPImpl::userData); }
FMOD_RESULT DSP::getUserData(void** userdata) { return Read(this, userdata, &DSPImpl::userData); }

}  // namespace FMOD
