#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"

struct GradientColorKey {
    ColorRGBAFloat color;  // its alpha is not used
    float time;

    GradientColorKey() : time(0.0f) {}
    GradientColorKey(const ColorRGBAFloat& inColor, float inTime) : color(inColor), time(inTime) {}
};

struct GradientAlphaKey {
    float alpha;
    float time;

    GradientAlphaKey() : alpha(1.0f), time(0.0f) {}
    GradientAlphaKey(float inAlpha, float inTime) : alpha(inAlpha), time(inTime) {}
};

// Colour over a normalised time from 0 to 1: up to eight colour keys and eight alpha keys
// sharing eight packed colours (r, g, b of entry i belong to colour key i, a to alpha key
// i). Plain data, copied by value; serialized as "GradientNEW".
class Gradient {
public:
    enum { kMaxKeys = 8 };

    // Opaque white over the whole range.
    Gradient();

    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    // Entry 0 becomes the colour and both key counts 1; the times are kept.
    void SetConstantColor(const ColorRGBAByte& color);

    ColorRGBAByte Evaluate(float time) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    const ColorRGBAByte& GetKey(int index) const { return m_Keys[index]; }
    uint16_t GetColorTime(int index) const { return m_ColorTimes[index]; }
    uint16_t GetAlphaTime(int index) const { return m_AlphaTimes[index]; }

private:
    void SwapColorKeys(int i, int j);
    void SwapAlphaKeys(int i, int j);
    // Stored counts above the maximum would make evaluation read past the arrays.
    void ClampKeyCounts();

    ColorRGBAByte m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

// Blend factor between two normalised key times.
float GradientBlendFactor(float time0, float time1, float time);

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer) {
    static const char* const keyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const colorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                         "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const alphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                         "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxKeys; ++i) transfer.Transfer(m_Keys[i], keyNames[i]);
    for (int i = 0; i < kMaxKeys; ++i) transfer.Transfer(m_ColorTimes[i], colorTimeNames[i]);
    for (int i = 0; i < kMaxKeys; ++i) transfer.Transfer(m_AlphaTimes[i], alphaTimeNames[i]);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys");
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
    transfer.Align();
    ClampKeyCounts();
}
