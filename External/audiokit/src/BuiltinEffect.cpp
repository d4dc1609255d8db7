/*
 * Picks the processing class for a DSP type and gives effects a clamped view of their raw
 * parameters.
 */
#include "BuiltinEffect.h"

#include "BiquadEffect.h"
#include "ChorusEffect.h"
#include "DistortionEffect.h"
#include "EchoEffect.h"
#include "SfxReverbEffect.h"

#include <algorithm>
#include <cmath>

namespace FMOD {

// The stored value is not changed, so GetParameter still returns what was set. NaN and both
// infinities give low, even plus infinity; a finite 20 read through 0.5 to 10 gives 10.
float BuiltinEffect::Parameter(int index, float low, float high) const {
    float value = m_Parameters[static_cast<size_t>(index)];
    if (!std::isfinite(value)) {
        return low;
    }
    return std::min(std::max(value, low), high);
}

// The caller owns the new effect, whose rate and channel count are fixed here. Low-pass and
// high-pass share one class, told apart by the flag.
std::unique_ptr<BuiltinEffect> BuiltinEffect::Make(FMOD_DSP_TYPE type, int sampleRate, int channels) {
    switch (type) {
    case FMOD_DSP_TYPE_LOWPASS:
        return std::unique_ptr<BuiltinEffect>(new BiquadEffect(false, sampleRate, channels));
    case FMOD_DSP_TYPE_HIGHPASS:
        return std::unique_ptr<BuiltinEffect>(new BiquadEffect(true, sampleRate, channels));
    case FMOD_DSP_TYPE_ECHO:
        return std::unique_ptr<BuiltinEffect>(new EchoEffect(sampleRate, channels));
    case FMOD_DSP_TYPE_DISTORTION:
        return std::unique_ptr<BuiltinEffect>(new DistortionEffect(sampleRate, channels));
    case FMOD_DSP_TYPE_CHORUS:
        return std::unique_ptr<BuiltinEffect>(new ChorusEffect(sampleRate, channels));
    case FMOD_DSP_TYPE_SFXREVERB:
        return std::unique_ptr<BuiltinEffect>(new SfxReverbEffect(sampleRate, channels));
    default:
        return nullptr;
    }
}

}  // namespace FMOD
