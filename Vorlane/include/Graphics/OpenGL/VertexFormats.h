#pragma once

#include "Math/Color.h"
#include "Math/Vector2.h"

#include <cstddef>
#include <cstdint>

namespace Vorlane {

// Vertices handed to GL client arrays as they lie in memory: the layouts are fixed.
// Colours are packed with packColor (red in the lowest byte, so r, g, b, a in memory).
// The default constructors leave every field uninitialised, as arrays of them are filled
// right after allocation.

// The sprite batch's vertex.
struct PositionTextureColorVert {
    float x, y;
    float u, v;
    uint32_t color;

    PositionTextureColorVert() {}
    PositionTextureColorVert(const Vector2& pos, float u_, float v_, unsigned int color_)
        : x(pos.x), y(pos.y), u(u_), v(v_), color(color_) {}

    void setPos(const Vector2& pos) { x = pos.x; y = pos.y; }
    void setUV(const Vector2& uv) { u = uv.x; v = uv.y; }
    void setUV(float u_, float v_) { u = u_; v = v_; }
    void setColor(const Color& c) { color = packColor(c); }
};

struct PositionTextureVert {
    float x, y;
    float u, v;

    PositionTextureVert() {}
    void setPos(const Vector2& pos) { x = pos.x; y = pos.y; }
    void setUV(const Vector2& uv) { u = uv.x; v = uv.y; }
};

struct PositionColorVert {
    float x, y;
    uint32_t color;

    PositionColorVert() {}
    PositionColorVert(const Vector2& pos, unsigned int color_) : x(pos.x), y(pos.y), color(color_) {}
    void setPos(const Vector2& pos) { x = pos.x; y = pos.y; }
};

// A picture on texture unit 0 masked by a texture on unit 1.
struct PositionTwoTextureColorVert {
    float x, y;
    float u0, v0;
    float u1, v1;
    uint32_t color;

    PositionTwoTextureColorVert() {}
    PositionTwoTextureColorVert(const Vector2& pos, const Vector2& uv0, const Vector2& uv1, unsigned int color_)
        : x(pos.x), y(pos.y), u0(uv0.x), v0(uv0.y), u1(uv1.x), v1(uv1.y), color(color_) {}
};

static_assert(sizeof(PositionTextureColorVert) == 20 && offsetof(PositionTextureColorVert, u) == 8 &&
                  offsetof(PositionTextureColorVert, color) == 16,
              "PositionTextureColorVert layout");
static_assert(sizeof(PositionTextureVert) == 16 && offsetof(PositionTextureVert, u) == 8,
              "PositionTextureVert layout");
static_assert(sizeof(PositionColorVert) == 12 && offsetof(PositionColorVert, color) == 8,
              "PositionColorVert layout");
static_assert(sizeof(PositionTwoTextureColorVert) == 28 && offsetof(PositionTwoTextureColorVert, u0) == 8 &&
                  offsetof(PositionTwoTextureColorVert, u1) == 16 &&
                  offsetof(PositionTwoTextureColorVert, color) == 24,
              "PositionTwoTextureColorVert layout");

}  // namespace Vorlane
