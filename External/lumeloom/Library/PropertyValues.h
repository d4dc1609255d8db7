#pragma once

#include <cstdint>

namespace Lumeloom {

// A float that is either a literal or a reference to a property (id -1: use the literal).
// Plain aggregates, so that the parser can carry them on its value stack.
struct FloatVal {
    float val;
    int32_t id;
};

// Four components, each literal or referenced, or one reference to a whole vector
// (id -1: resolve the components one by one).
struct VectorVal {
    FloatVal x, y, z, w;
    int32_t id;
};

inline FloatVal MakeLiteralFloat(float value) { return FloatVal{value, -1}; }
inline FloatVal MakePropertyFloat(int32_t id) { return FloatVal{0.0f, id}; }

inline VectorVal MakeLiteralVector(float x, float y, float z, float w) {
    return VectorVal{MakeLiteralFloat(x), MakeLiteralFloat(y), MakeLiteralFloat(z), MakeLiteralFloat(w), -1};
}

inline VectorVal MakePropertyVector(int32_t id) {
    FloatVal unset = MakeLiteralFloat(0.0f);
    return VectorVal{unset, unset, unset, unset, id};
}

inline bool operator==(const FloatVal& a, const FloatVal& b) { return a.val == b.val && a.id == b.id; }
inline bool operator!=(const FloatVal& a, const FloatVal& b) { return !(a == b); }
inline bool operator==(const VectorVal& a, const VectorVal& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w && a.id == b.id;
}
inline bool operator!=(const VectorVal& a, const VectorVal& b) { return !(a == b); }

}  // namespace Lumeloom
