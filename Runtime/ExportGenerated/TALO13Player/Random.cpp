/*
 * Supplies script random numbers from one shared generator, so setting the seed or drawing a value
 * affects the results of all later calls. Floats, integers, points and rotations are all derived
 * from its 32-bit output, and the number and order of draws decide which sequence a seed produces.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

const float kTwoPi = 6.2831855f;

// The scripts' own xorshift-128 generator, apart from every engine generator.
class ScriptRandom {
public:
    explicit ScriptRandom(uint32_t seed) { SetSeed(seed); }

    void SetSeed(uint32_t seed) {
        // One seed fills all four state words; the unsigned arithmetic wraps by definition, so any
        // seed is accepted.
        m_X = seed;
        m_Y = seed * 1812433253u + 1u;
        m_Z = seed * 88293849u + 1812433254u;
        m_W = seed * 1790253981u + 1900727103u;
    }
    uint32_t GetSeed() const { return m_X; }

    uint32_t Next() {
        uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // 23 bits scaled by 2^-23: the largest is just below 1.
    float Value() { return static_cast<float>(Next() & 0x7FFFFFu) * (1.0f / 8388608.0f); }

    float Range(float min, float max) {
        float c = Value();
        // The weight runs backwards: c = 0 gives max, and c = 0.25 on 0 to 10 gives 7.5.
        return (1.0f - c) * max + c * min;
    }

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};

ScriptRandom& Generator() {
    // Built on first use and seeded from the clock, unless a script sets a seed afterwards.
    static ScriptRandom generator(static_cast<uint32_t>(std::time(nullptr)));
    return generator;
}

int Random_get_seed() { return static_cast<int>(Generator().GetSeed()); }

void Random_set_seed(int seed) { Generator().SetSeed(static_cast<uint32_t>(seed)); }

float Random_get_value() { return Generator().Value(); }

float Random_Range(float min, float max) { return Generator().Range(min, max); }

int Random_RandomRangeInt(int min, int max) {
    // Unsigned differences cannot overflow, even across the full int range.
    uint32_t low = static_cast<uint32_t>(min);
    uint32_t high = static_cast<uint32_t>(max);
    if (min < max) {
        // The upper bound is excluded: 3 and 7 give 3 to 6.
        return static_cast<int>(low + Generator().Next() % (high - low));
    }
    if (min > max) {
        // Reversed bounds count down from min: 7 and 3 give 7 to 4.
        return static_cast<int>(low - Generator().Next() % (low - high));
    }
    // Equal bounds would mean a modulo by zero, so no draw is made.
    return min;
}

Vector3f OnUnitSphere() {
    float z = Generator().Range(-1.0f, 1.0f);
    float a = Generator().Range(0.0f, kTwoPi);
    // Radius of the circle at height z: z = 0.6 gives 0.8.
    float r = std::sqrt(1.0f - z * z);
    return Vector3f(r * std::cos(a), r * std::sin(a), z);
}

Vector3f Random_get_onUnitSphere() { return OnUnitSphere(); }

Vector3f Random_get_insideUnitSphere() {
    Vector3f point = OnUnitSphere();
    // The cube root spreads points evenly through the volume: 0.125 becomes radius 0.5.
    return point * std::pow(Generator().Value(), 1.0f / 3.0f);
}

void Random_GetRandomUnitCircle(Vector2f* output) {
    float a = Generator().Range(0.0f, kTwoPi);
    // The square root does the same for area: 0.25 becomes 0.5.
    float scale = std::pow(Generator().Range(0.0f, 1.0f), 0.5f);
    *output = Vector2f(std::cos(a) * scale, std::sin(a) * scale);
}

Quaternionf Random_get_rotation() {
    Quaternionf q;
    q.x = Generator().Range(-1.0f, 1.0f);
    q.y = Generator().Range(-1.0f, 1.0f);
    q.z = Generator().Range(-1.0f, 1.0f);
    q.w = Generator().Range(-1.0f, 1.0f);
    float length = QuaternionMagnitude(q);
    // Avoids dividing by a length near zero.
    if (length < 0.00001f) {
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
    q = q / length;
    // q and -q are the same rotation; the one with non-negative w is returned.
    return q.w < 0.0f ? q * -1.0f : q;
}

const char* const kNames[] = {
    "OrvexEngine.Random::get_seed",
    "OrvexEngine.Random::set_seed",
    "OrvexEngine.Random::get_value",
    "OrvexEngine.Random::Range",
    "OrvexEngine.Random::RandomRangeInt",
    "OrvexEngine.Random::get_onUnitSphere",
    "OrvexEngine.Random::get_insideUnitSphere",
    "OrvexEngine.Random::GetRandomUnitCircle",
    "OrvexEngine.Random::get_rotation",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(Random_get_seed),
    ORVEX_BINDING(Random_set_seed),
    ORVEX_BINDING(Random_get_value),
    ORVEX_BINDING(Random_Range),
    ORVEX_BINDING(Random_RandomRangeInt),
    ORVEX_BINDING(Random_get_onUnitSphere),
    ORVEX_BINDING(Random_get_insideUnitSphere),
    ORVEX_BINDING(Random_GetRandomUnitCircle),
    ORVEX_BINDING(Random_get_rotation),
};

}  // namespace

ORVEX_BINDING_UNIT(RandomBindings, "Random", kNames, kFunctions)
