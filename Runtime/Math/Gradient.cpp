/*
 * Holds colour and alpha keys with times quantised to 16 bits and blends between neighbouring keys
 * to answer a time. The setters quantise first and sort afterwards, because evaluation stops at
 * the first key later than the requested time. Colour and alpha share the packed entries but have
 * separate times and counts, so each sort may move only its own channels.
 */
#include "Runtime/Math/Gradient.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Runtime/Utilities/LogAssert.h"

Gradient::Gradient() {
    for (int i = 0; i < kMaxKeys; ++i) {
        m_Keys[i] = ColorRGBAByte(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBAByte(255, 255, 255, 255);
    m_Keys[1] = ColorRGBAByte(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

// The alpha channel stays behind because it belongs to alpha key i, which is sorted separately.
void Gradient::SwapColorKeys(int i, int j) {
    std::swap(m_Keys[i].r, m_Keys[j].r);
    std::swap(m_Keys[i].g, m_Keys[j].g);
    std::swap(m_Keys[i].b, m_Keys[j].b);
    std::swap(m_ColorTimes[i], m_ColorTimes[j]);
}

void Gradient::SwapAlphaKeys(int i, int j) {
    std::swap(m_Keys[i].a, m_Keys[j].a);
    std::swap(m_AlphaTimes[i], m_AlphaTimes[j]);
}

namespace {

// Exchange sort that steps back after each swap until the moved key is in place; equal
// times keep their given order.
template <class Swap>
void SortKeysByTime(const uint16_t* times, int count, Swap swapKeys) {
    // Times 30, 20, 10 become 20, 30, 10, then 20, 10, 30, and after stepping back 10, 20, 30.
    int i = 0;
    while (i + 1 < count) {
        if (times[i] > times[i + 1]) {
            swapKeys(i, i + 1);
            if (i > 0) {
                --i;
                continue;
            }
        }
        ++i;
    }
}

}  // namespace

void Gradient::SetColorKeys(const GradientColorKey* keys, int count) {
    // A negative count gives no keys; beyond eight, the first eight as given are kept, before any
    // sorting.
    int used = std::max(0, std::min(count, static_cast<int>(kMaxKeys)));
    for (int i = 0; i < used; ++i) {
        m_Keys[i].r = NormalizedFloatToByte(keys[i].color.r);
        m_Keys[i].g = NormalizedFloatToByte(keys[i].color.g);
        m_Keys[i].b = NormalizedFloatToByte(keys[i].color.b);
        m_ColorTimes[i] = FloatToNormalizedUInt16(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(used);
    SortKeysByTime(m_ColorTimes, used, [this](int i, int j) { SwapColorKeys(i, j); });
}

void Gradient::SetAlphaKeys(const GradientAlphaKey* keys, int count) {
    int used = std::max(0, std::min(count, static_cast<int>(kMaxKeys)));
    for (int i = 0; i < used; ++i) {
        m_Keys[i].a = NormalizedFloatToByte(keys[i].alpha);
        m_AlphaTimes[i] = FloatToNormalizedUInt16(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(used);
    SortKeysByTime(m_AlphaTimes, used, [this](int i, int j) { SwapAlphaKeys(i, j); });
}

// With a single key the stored times do not matter: earlier times blend entry 0 with itself and
// later ones take it directly.
void Gradient::SetConstantColor(const ColorRGBAByte& color) {
    m_Keys[0] = color;
    m_NumColorKeys = 1;
    m_NumAlphaKeys = 1;
}

void Gradient::ClampKeyCounts() {
    if (m_NumColorKeys <= kMaxKeys && m_NumAlphaKeys <= kMaxKeys) return;
    char message[128];
    std::snprintf(message, sizeof(message), "Gradient has %d colour keys and %d alpha keys; only %d of each are used",
                  m_NumColorKeys, m_NumAlphaKeys, static_cast<int>(kMaxKeys));
    // Reported before the counts are reduced, so the message shows the stored values.
    ErrorString(message);
    m_NumColorKeys = std::min<uint8_t>(m_NumColorKeys, kMaxKeys);
    m_NumAlphaKeys = std::min<uint8_t>(m_NumAlphaKeys, kMaxKeys);
}

float GradientBlendFactor(float time0, float time1, float time) {
    float offset = time - time0;
    offset = offset < 0.0f ? 0.0f : (offset > 1.0f ? 1.0f : offset);
    // The lower bound keeps two keys at the same time from dividing by zero. Keys at 0.25 and 0.75
    // with time 0.5 give 0.25 / 0.5 = 0.5.
    return offset / std::max(time1 - time0, 0.0001f);
}

ColorRGBAByte Gradient::Evaluate(float time) const {
    const float kMaxTime = 65535.0f;
    // Key search compares in the 16-bit units of the stored times, while the blend uses the
    // unquantised time.
    uint16_t quantized = FloatToNormalizedUInt16(time);

    ColorRGBAFloat color(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < m_NumColorKeys; ++i) {
        if (quantized < m_ColorTimes[i]) {
            // Before the first key both ends are that key, so its colour is held.
            int previous = std::max(i - 1, 0);
            float f = GradientBlendFactor(m_ColorTimes[previous] / kMaxTime, m_ColorTimes[i] / kMaxTime, time);
            color = ColorRGBAFloat(m_Keys[previous]) * (1.0f - f) + ColorRGBAFloat(m_Keys[i]) * f;
            break;
        }
        // Overwritten until a later key is found, so times at or past the last key keep its
        // colour; without keys the white default remains.
        color = ColorRGBAFloat(m_Keys[i]);
    }

    float alpha = 1.0f;
    // Alpha repeats the search because its keys have their own times and count.
    for (int i = 0; i < m_NumAlphaKeys; ++i) {
        if (quantized < m_AlphaTimes[i]) {
            int previous = std::max(i - 1, 0);
            float f = GradientBlendFactor(m_AlphaTimes[previous] / kMaxTime, m_AlphaTimes[i] / kMaxTime, time);
            alpha = (1.0f - f) * (m_Keys[previous].a / 255.0f) + f * (m_Keys[i].a / 255.0f);
            break;
        }
        alpha = m_Keys[i].a / 255.0f;
    }

    color.a = alpha;
    return ColorRGBAByte::FromColorRGBAFloat(color);
}
