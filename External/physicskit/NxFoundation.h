/*
 * Supplies the number types, vectors, rotations, poses and simple shapes that the rest of the kit
 * is written in, along with the abstract stream, allocator and output interfaces. A pose combines
 * a matrix and a vector, and its operators rotate first and translate after. Default values are
 * chosen to be neutral: zero vectors, identity rotations and empty bounds. Nothing is normalised
 * or checked on construction, so callers use isFinite and keep rotations and directions at unit
 * length themselves.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// Plain value types and the user interfaces that the kit is handed from outside.
typedef float NxReal;
typedef float NxF32;
typedef double NxF64;
typedef uint8_t NxU8;
typedef uint16_t NxU16;
typedef uint32_t NxU32;
typedef int32_t NxI32;
typedef uint16_t NxCollisionGroup;
typedef uint16_t NxActorGroup;
typedef uint16_t NxMaterialIndex;

// The largest finite float. Descriptions use it as a default limit because, unlike infinity, it
// passes a finiteness test.
const NxReal NX_MAX_REAL = 3.4028235e38f;
const NxU32 NX_PHYSICS_SDK_VERSION = 0x02080300;

struct NxVec3 {
    NxReal x = 0, y = 0, z = 0;
    NxVec3() = default;
    NxVec3(NxReal ax, NxReal ay, NxReal az) : x(ax), y(ay), z(az) {}
    NxReal& operator[](int i) { return (&x)[i]; }
    NxReal operator[](int i) const { return (&x)[i]; }
    NxVec3 operator+(const NxVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    NxVec3 operator-(const NxVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    NxVec3 operator-() const { return {-x, -y, -z}; }
    NxVec3 operator*(NxReal s) const { return {x * s, y * s, z * s}; }
    NxVec3& operator+=(const NxVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    // Exact comparison with no tolerance: results that differ by rounding are unequal, and a
    // vector holding NaN does not equal itself.
    bool operator==(const NxVec3& o) const { return x == o.x && y == o.y && z == o.z; }
    NxReal dot(const NxVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed order: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1), and swapping the operands
    // flips the sign.
    NxVec3 cross(const NxVec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    NxReal magnitude() const { return std::sqrt(dot(*this)); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

// Rotation as (x, y, z, w).
struct NxQuat {
    // With w = 1 and the rest 0 the default is the identity rotation, not a zero quaternion.
    NxReal x = 0, y = 0, z = 0, w = 1;
    NxQuat() = default;
    NxQuat(NxReal ax, NxReal ay, NxReal az, NxReal aw) : x(ax), y(ay), z(az), w(aw) {}
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
};

// Row-major 3x3 matrix.
struct NxMat33 {
    // Starts as the identity, which makes a default NxMat34 the identity pose.
    NxReal m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    static NxMat33 fromQuat(const NxQuat& q);
    NxQuat toQuat() const;
    NxMat33 operator*(const NxMat33& o) const;
    NxVec3 operator*(const NxVec3& v) const;
    NxMat33 transposed() const;
    // Column c is where the matrix sends axis c, so for a rotation it is that local axis seen from
    // the parent space.
    NxVec3 column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
    bool isFinite() const;
};

// Rigid pose: rotation then translation.
struct NxMat34 {
    NxMat33 M;
    NxVec3 t;
    NxMat34() = default;
    NxMat34(const NxMat33& rotation, const NxVec3& translation) : M(rotation), t(translation) {}
    // Applies o first, then this pose. If both translations are (1, 0, 0) and M is a quarter turn
    // from x to y, M * o.t is (0, 1, 0) and the combined translation is (1, 1, 0).
    NxMat34 operator*(const NxMat34& o) const { return {M * o.M, M * o.t + t}; }
    NxVec3 operator*(const NxVec3& v) const { return M * v + t; }
    NxMat34 inverseRT() const;
    bool isFinite() const { return M.isFinite() && t.isFinite(); }
};

// Starts inside out, with min above max, so that growing it by a first point with component-wise
// minimum and maximum yields exactly that point. Until then it encloses nothing, and max - min is
// not a size.
struct NxBounds3 {
    NxVec3 min{NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL};
    NxVec3 max{-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL};
};

struct NxRay {
    NxVec3 orig;
    NxVec3 dir;  // unit length
    NxRay() = default;
    NxRay(const NxVec3& o, const NxVec3& d) : orig(o), dir(d) {}
};

struct NxSphere {
    NxVec3 center;
    NxReal radius = 0;
    NxSphere() = default;
    NxSphere(const NxVec3& c, NxReal r) : center(c), radius(r) {}
};

struct NxSegment {
    NxVec3 p0, p1;
};

struct NxCapsule : NxSegment {
    NxReal radius = 0;
    NxCapsule() = default;
    // p0 and p1 belong to the base, so they are assigned in the body; a member initialiser list
    // cannot name them.
    NxCapsule(const NxVec3& a, const NxVec3& b, NxReal r) {
        p0 = a;
        p1 = b;
        radius = r;
    }
};

// Byte stream the cooking writes and mesh creation reads.
class NxStream {
public:
    virtual ~NxStream() = default;
    virtual NxU8 readByte() const = 0;
    virtual NxU16 readWord() const = 0;
    virtual NxU32 readDword() const = 0;
    virtual NxF32 readFloat() const = 0;
    virtual NxF64 readDouble() const = 0;
    virtual void readBuffer(void* buffer, NxU32 size) const = 0;
    // Each store call returns a stream reference, so writes can be chained.
    virtual NxStream& storeByte(NxU8 b) = 0;
    virtual NxStream& storeWord(NxU16 w) = 0;
    virtual NxStream& storeDword(NxU32 d) = 0;
    virtual NxStream& storeFloat(NxF32 f) = 0;
    virtual NxStream& storeDouble(NxF64 f) = 0;
    virtual NxStream& storeBuffer(const void* buffer, NxU32 size) = 0;
};

// Both overloads of malloc and of mallocDEBUG are pure, so an implementation must define them all.
// Defining only one would also hide the other by name.
class NxUserAllocator {
public:
    virtual ~NxUserAllocator() = default;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) = 0;
    virtual void* malloc(size_t size) = 0;
    virtual void* malloc(size_t size, int type) = 0;
    virtual void* realloc(void* memory, size_t size) = 0;
    virtual void free(void* memory) = 0;
    virtual void checkDEBUG() = 0;
};

// The values are explicit and have gaps, so they cannot serve as array indices.
enum NxErrorCode {
    NXE_NO_ERROR = 0,
    NXE_INVALID_PARAMETER = 1,
    NXE_INVALID_OPERATION = 2,
    NXE_OUT_OF_MEMORY = 3,
    NXE_INTERNAL_ERROR = 4,
    NXE_ASSERTION = 107,
    NXE_DB_INFO = 205,
    NXE_DB_WARNING = 206,
    NXE_DB_PRINT = 208,
};

enum NxAssertResponse { NX_AR_CONTINUE = 0, NX_AR_IGNORE = 1, NX_AR_BREAKPOINT = 2 };

class NxUserOutputStream {
public:
    virtual ~NxUserOutputStream() = default;
    virtual void reportError(NxErrorCode code, const char* message, const char* file, int line) = 0;
    virtual NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};
