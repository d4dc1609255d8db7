/*
 * Turns a block of samples into band magnitudes. ComputeSpectrum weights the samples with the
 * chosen window and sums the weights, then runs the FFT in place in the caller's scratch buffer
 * and scales the first half of the result by that sum. Only half the bins are kept, because the
 * rest mirror them for real input.
 */
#include "Spectrum.h"

#include <cmath>

namespace FMOD {

namespace {

// The divisor is size - 1, so x runs from 0 to exactly 1 and the window is symmetric; size must be
// at least 2.
float WindowWeight(FMOD_DSP_FFT_WINDOW window, int i, int size) {
    const double x = static_cast<double>(i) / (size - 1);
    const double tau = 2.0 * M_PI;
    switch (window) {
    case FMOD_DSP_FFT_WINDOW_TRIANGLE:
        return static_cast<float>(1.0 - std::fabs(2.0 * x - 1.0));
    case FMOD_DSP_FFT_WINDOW_HAMMING:
        return static_cast<float>(0.54 - 0.46 * std::cos(tau * x));
    case FMOD_DSP_FFT_WINDOW_HANNING:
        return static_cast<float>(0.5 - 0.5 * std::cos(tau * x));
    case FMOD_DSP_FFT_WINDOW_BLACKMAN:
        return static_cast<float>(0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x));
    case FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS:
        return static_cast<float>(0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                                  0.01168 * std::cos(3 * tau * x));
    default:
        return 1.0f;
    }
}

// In-place forward FFT; the size must be a power of two, or the halving and doubling below miss
// elements.
void Transform(std::vector<std::complex<float> >& data) {
    const size_t size = data.size();
    // Bit-reversal order first: with 8 elements, index 1 (001) swaps with 4 (100). The i < j test
    // keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    for (size_t length = 2; length <= size; length <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(length);
        const std::complex<float> step(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        for (size_t start = 0; start < size; start += length) {
            std::complex<float> twiddle(1.0f, 0.0f);
            for (size_t k = 0; k < length / 2; ++k) {
                std::complex<float> even = data[start + k];
                std::complex<float> odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace

void ComputeSpectrum(const float* samples, int bands, FMOD_DSP_FFT_WINDOW window, float* magnitudes,
                     std::vector<std::complex<float> >& scratch) {
    const int size = 2 * bands;
    scratch.resize(static_cast<size_t>(size));
    float weightSum = 0.0f;
    for (int i = 0; i < size; ++i) {
        float weight = WindowWeight(window, i, size);
        weightSum += weight;
        scratch[static_cast<size_t>(i)] = std::complex<float>(samples[i] * weight, 0.0f);
    }
    Transform(scratch);
    // A sine of amplitude A on a band sums to A * weightSum / 2, hence the factor 2. Unwindowed
    // with 8 samples, 4 * 2 / 8 gives 1.
    const float scale = weightSum > 0.0f ? 2.0f / weightSum : 0.0f;
    for (int i = 0; i < bands; ++i) {
        magnitudes[i] = std::abs(scratch[static_cast<size_t>(i)]) * scale;
    }
}

}  // namespace FMOD
