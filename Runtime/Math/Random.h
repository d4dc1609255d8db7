#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// 128-bit xorshift generator. Every user keeps an instance with its own seed, so each
// sequence is reproducible on every machine and independent of the others.
class Random {
public:
    Random() { SetSeed(0); }
    explicit Random(uint32_t seed) { SetSeed(seed); }

    void SetSeed(uint32_t seed) {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Get() {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
        return w;
    }

    // From the low 23 bits; lies in [0, 1] with 1 only when all 23 bits are set.
    float GetValue() { return static_cast<float>(Get() & 0x007FFFFFu) * 1.192093e-7f; }

    // a at t = 1 and b at t = 0.
    float Range(float a, float b) {
        float t = GetValue();
        return (1.0f - t) * b + t * a;
    }

    // [a, b) when a < b, (b, a] when a > b, a without drawing when equal.
    // The offset is added in unsigned arithmetic: a range wider than INT_MAX would overflow
    // an int sum, though its result always lies between a and b.
    int RangeInt(int a, int b) {
        if (a < b) return static_cast<int>(static_cast<uint32_t>(a) + Get() % Distance(a, b));
        if (a > b) return static_cast<int>(static_cast<uint32_t>(a) - Get() % Distance(b, a));
        return a;
    }

    uint32_t GetX() const { return x; }
    uint32_t GetY() const { return y; }
    uint32_t GetZ() const { return z; }
    uint32_t GetW() const { return w; }

private:
    static uint32_t Distance(int low, int high) {
        return static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    }

    uint32_t x, y, z, w;
};

// A point on the unit sphere (z drawn first, then the angle).
Vector3f RandomUnitVector(Random& random);
Vector2f RandomUnitCircle(Random& random);
Vector3f RandomPointInsideUnitSphere(Random& random);
Vector2f RandomPointInsideUnitCircle(Random& random);
