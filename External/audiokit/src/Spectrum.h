#pragma once

#include "fmod.hpp"

#include <complex>
#include <vector>

namespace FMOD {

// Band magnitudes of 2 x bands samples (bands a power of two) through a radix-2 FFT, after
// the window; a full-scale sine that falls on a band gives that band about its amplitude.
void ComputeSpectrum(const float* samples, int bands, FMOD_DSP_FFT_WINDOW window, float* magnitudes,
                     std::vector<std::complex<float> >& scratch);

}  // namespace FMOD
