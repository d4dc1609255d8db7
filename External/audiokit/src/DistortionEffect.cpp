/*
 * Bends each sample along a curve that lifts quiet parts and leaves full scale at full scale;
 * Configure derives the drive that Run applies.
 */
#include "DistortionEffect.h"

#include <cmath>

namespace FMOD {

void DistortionEffect::Configure() {
    float level = Parameter(0, 0.0f, 0.99f);
    // Level 0.5 gives drive 2, which turns a sample of 0.5 into 3 * 0.5 / 2 = 0.75. A level of 1
    // would divide by zero.
    m_Drive = 2.0f * level / (1.0f - level);
}

void DistortionEffect::Run(const float* in, float* out, unsigned int frames) {
    size_t count = static_cast<size_t>(frames) * m_Channels;
    for (size_t i = 0; i < count; ++i) {
        out[i] = (1.0f + m_Drive) * in[i] / (1.0f + m_Drive * std::fabs(in[i]));
    }
}

}  // namespace FMOD
