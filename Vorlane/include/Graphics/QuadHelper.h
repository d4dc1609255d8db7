#pragma once

#include "Math/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

#include <cstdint>

namespace Vorlane {

// Draws one quad at once, outside the sprite batch, in GL's current order: a unit quad
// placed by the model-view matrix from static tables, one draw call. Angles in degrees.
class QuadHelper {
public:
    // Textured with the whole texture; the quad's top shows the texture's bottom row, so
    // pictures stored bottom row first (render textures) appear upright.
    static void drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                         const Color& colour);
    static void drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                         const Rect& texRect, const Color& colour);
    // The wrap modes and the flag change nothing in the drawing.
    static void drawQuad(unsigned int texture, const Vector2& centre, float angle, const Vector2& size,
                         const Rect& texRect, unsigned int wrapS, unsigned int wrapT, bool flag, const Color& colour);
    // Textured with whatever texture is bound on the active unit.
    static void drawQuad(const Vector2& centre, float angle, const Vector2& size, const Color& colour);
    static void drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& colour);
    // Four bars of the given thickness centred on the rectangle's edges.
    static void drawQuadOutline(const Vector2& centre, float angle, const Vector2& size, float thickness,
                                const Color& colour);

    static uint32_t packColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);

    static const float mVerts[8];
    static const float mTexCoords[8];
    static float mCustomTexCoords[8];
    static uint32_t mColors[4];

private:
    QuadHelper() = delete;
    static void _draw(const Vector2& centre, float angle, const Vector2& size);
};

}  // namespace Vorlane
